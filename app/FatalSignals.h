#pragma once
// The end of the editor by a signal it can catch: a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE),
// an abort, or a request to end (SIGTERM, SIGHUP, SIGINT, SIGQUIT). Nothing that allocates,
// locks or converts text can run safely while such a signal is handled, so the handler does
// one thing: it writes the line "signal\t<number>\n" to the running editor's session record,
// whose journal already holds the text as it was. Then the signal is handled as it was before
// (the default action, or a sanitizer's report): the program still ends as it would have. The
// next start finds the record and the journal, writes the backup and offers the text back.
//
// A signal the process ignored when the handlers were installed stays ignored.
//
// Threads: the handlers run on whichever thread the signal reaches; they touch only the
// record's descriptor, read atomically. Install and set on any thread.

// Installs the handlers; later calls do nothing.
void InstallFatalSignalMarks();

// The descriptor the handlers write their line to; -1 for none. The handlers write at most
// one line per process.
void SetFatalSignalRecord(int fd);
int GetFatalSignalRecord();
