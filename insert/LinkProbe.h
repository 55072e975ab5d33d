#pragma once
// One test of a link target off the UI thread: a local file (file: URL) exists, or an http or
// https address answers with a status below 400 (after following its redirects), within time
// limits. The answer comes from the status code itself: a server's error page is a failure,
// however much body it sends.
//
// Threads: any; the cancel flag may be set from another thread and ends a running transfer.
#include <atomic>
#include <string>

enum class LinkStatus { Ok = 1, Broken = 2, NotTested = 3 };

struct LinkProbeLimits {
  long connectMs = 5000;   // the host's look-up and the connection
  long totalMs = 15000;    // the whole test, redirects included
  long maxRedirects = 10;
};

// The test of an absolute URL (file:, http: or https:); any other scheme is Broken, as a
// browser could not open it either. A cancelled test answers NotTested.
LinkStatus ProbeUrl(const std::u16string& url, const LinkProbeLimits& limits, const std::atomic<bool>* cancel);
// The local path of a file: URL without its query and fragment, percent-decoded; empty when
// the text is no file: URL.
std::string FileUrlToLocalPath(const std::u16string& url);
