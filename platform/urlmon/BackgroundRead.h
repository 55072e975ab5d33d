#pragma once
// Reading what a page names on web servers (style sheets, pictures) without anyone waiting
// for the network: the first ask hands the read to the reading thread, which runs every read
// at once over a few connections per host, and answers "pending"; an ask after it ended
// answers the bytes, or "failed". The reads have time limits (g_backgroundReadLimits). A host
// that could not be reached is not asked again for a while (its other reads end with it), and
// while no network is up (no interface but the loopback one) a read of another host fails at
// once. What was read is kept for the life of the process, up to a total size; a failed read
// is tried again when asked after a while.
//
// Threads: any thread may ask; `settled` runs on the reading thread, once, when the read it
// joined ends (successfully or not).
#include <functional>
#include <memory>
#include <string>

#include "platform/urlmon/UrlMoniker.h"

enum class BackgroundReadState { Pending, Done, Failed };

struct BackgroundRead {
  BackgroundReadState state = BackgroundReadState::Failed;
  std::shared_ptr<const std::string> bytes;  // when Done
};

// Limits of one background read, tighter than a document's (UrlMoniker.h): set at start-up,
// or by a test on its main thread, while no read runs.
extern UrlReadLimits g_backgroundReadLimits;

// An http or https URL's bytes when they have come; otherwise its read is started (or the
// one running is joined) and `settled`, when given, is called once the read ends. Other
// schemes fail.
BackgroundRead ReadUrlInBackground(const std::u16string& url, std::function<void()> settled);

// Forgets every kept answer and unreachable host (reads running go on and keep their result);
// for tests.
void ForgetBackgroundReads();
