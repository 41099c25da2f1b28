# Runs Orca's own launcher with its debug file flushed after every line, so that a test reading
# the file sees each spoken line as Orca speaks it (Orca buffers the file otherwise, and a line
# may wait there until Orca exits). Usage: python3 orca-flushed.py LAUNCHER ORCA-ARGUMENTS...
#
# Orca refuses to start where another Orca of the same user runs, anywhere on the machine; this
# one is on a display and buses of its own, where no other Orca can be, so that check is left out.
import sys

from orca import debug

launcher = sys.argv[1]
sys.argv = [launcher] + sys.argv[2:]

printLine = debug.println


def printFlushed(*args, **kwargs):
    printLine(*args, **kwargs)
    if debug.debugFile:
        debug.debugFile.flush()


debug.println = printFlushed

with open(launcher, encoding="utf-8") as source:
    code = compile(source.read(), launcher, "exec")
namespace = {"__name__": "orca_launcher", "__file__": launcher}
exec(code, namespace)
namespace["otherOrcas"] = lambda: []
sys.exit(namespace["main"]())
