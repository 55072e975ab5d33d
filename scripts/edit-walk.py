# The walk of an edit through the editor's folders, traced in gdb (see scripts/edit-walk).
#
# Inside gdb (`python exec(open(...).read())`), with WALK_* in the environment: every function
# of the counted folders gets a breakpoint that records it and goes on; tracing runs from the
# first call of WALK_START until that call of WALK_STOP returns, and each record names the
# message the loop was handling (or "panel" for a traced call of its own). A folder is
# entered when one of its functions is called while the nearest frame above it that belongs
# to a counted folder is of another folder, or there is none.
#
# Standalone (`python3 edit-walk.py report TRACE.json [PHASE]`): the entries of each phase in
# order, with the folder they came from, and their count per folder. Thunks, and the class
# library's message-map and run-time-class queries, are its dispatch rather than work, and
# are left out.
import bisect
import collections
import json
import os
import struct
import subprocess
import sys


def report(path, want=None):
    events = json.load(open(path))
    skip = ("_ZTh", "_ZTv")
    table = ("GetMessageMap", "GetThisMessageMap", "GetRuntimeClass")
    events = [e for e in events if not e[2].startswith(skip) and not any(t in e[2] for t in table)]
    names = sorted({e[2] for e in events})
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout.split("\n")
    plain = dict(zip(names, out))
    phases = collections.OrderedDict()
    for phase, folder, name, rel, caller in events:
        phases.setdefault(phase, []).append((folder, plain.get(name, name).split("(")[0], rel, caller))
    for phase, calls in phases.items():
        if want and want not in phase:
            continue
        print("== %s (%d calls of counted functions)" % (phase, len(calls)))
        entries = collections.Counter()
        for folder, name, rel, caller in calls:
            if caller != folder:
                entries[folder] += 1
                print("   %-8s <- %-8s %s  [%s]" % (folder, caller, name, rel))
        print("   entries: " + ", ".join("%s %d" % kv for kv in sorted(entries.items())))


def trace():
    import gdb

    rows = []
    for line in open(os.environ["WALK_TABLE"]):
        address, size, folder, name, rel = line.rstrip("\n").split(" ", 4)
        rows.append((int(address, 16), int(size, 16), folder, name, rel))
    rows.sort()
    starts = [r[0] for r in rows]
    start_at = os.environ["WALK_START"]
    stop_at = os.environ.get("WALK_STOP", start_at)
    state = {"on": False, "done": False, "phase": "", "events": [], "bps": []}

    def lookup(pc):
        i = bisect.bisect_right(starts, pc) - 1
        if i >= 0 and pc < rows[i][0] + max(rows[i][1], 1):
            return rows[i]
        return None

    class Function(gdb.Breakpoint):
        def __init__(self, index):
            super().__init__("*0x%x" % rows[index][0], internal=True)
            self.index = index
            self.enabled = False

        def stop(self):
            _, _, folder, name, rel = rows[self.index]
            frame, caller = gdb.newest_frame().older(), "-"
            for _ in range(400):
                if frame is None:
                    break
                row = lookup(frame.pc())
                if row:
                    caller = row[2]
                    break
                frame = frame.older()
            state["events"].append((state["phase"], folder, name, rel, caller))
            return False

    class Message(gdb.Breakpoint):
        # The application's pre-translation sees every message the loop takes: (MSG*) in rsi.
        def stop(self):
            if state["on"]:
                raw = bytes(gdb.selected_inferior().read_memory(int(gdb.parse_and_eval("(long)$rsi")), 32))
                _, message, _, wparam, lparam = struct.unpack("<QIIQQ", raw)
                label = "message 0x%x wParam 0x%x" % (message, wparam)
                if message == 0x113 and lparam:  # WM_TIMER with its procedure
                    label += " " + gdb.execute("info symbol 0x%x" % lparam, to_string=True).split(" in section")[0]
                state["phase"] = label
            return False

    class Idle(gdb.Breakpoint):
        def stop(self):
            if state["on"]:
                state["phase"] = "idle"
            return False

    class Return(gdb.FinishBreakpoint):
        def stop(self):
            state["on"], state["done"] = False, True
            for b in state["bps"]:
                b.enabled = False
            json.dump(state["events"], open(os.environ["WALK_OUT"], "w"))
            gdb.write("edit-walk: %d calls recorded\n" % len(state["events"]))
            return False

        def out_of_scope(self):
            pass

    class Start(gdb.Breakpoint):
        def stop(self):
            if not state["on"] and not state["done"]:
                state["on"] = True
                state["phase"] = os.environ.get("WALK_PHASE", "start")
                for b in state["bps"]:
                    b.enabled = True
                if stop_at == start_at:
                    Return(gdb.newest_frame(), internal=True)
            return False

    class Stop(gdb.Breakpoint):
        def stop(self):
            if state["on"] and not state.get("stopping"):
                state["stopping"] = True
                Return(gdb.newest_frame(), internal=True)
            return False

    state["bps"] = [Function(i) for i in range(len(rows))]
    Message("CQuorvaneApp::PreTranslateMessage", internal=True)
    Idle("CWinThread::OnIdle", internal=True)
    Start(start_at, internal=True)
    if stop_at != start_at:
        Stop(stop_at, internal=True)
    gdb.write("edit-walk: %d functions\n" % len(rows))


if __name__ == "__main__" and len(sys.argv) > 2 and sys.argv[1] == "report":
    report(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else None)
elif "gdb" in sys.modules or os.environ.get("WALK_TABLE"):
    trace()
