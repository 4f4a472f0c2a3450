#!/usr/bin/env python3
"""The start-up server of a test process (tests/support/FakeService.h):

    python3 fork_server.py FD

does what "python3 fake_service.py --fork-server FD" does. The program a
python3 command names is compiled anew at every start, a module it imports
is not: through this small file the service's own module is read from its
compiled form, kept where fake_service.py keeps those of the route modules.
"""

import gc
import os
import sys

# Everything imported from here on stays for as long as this server lives,
# and is frozen before its first fork: collecting meanwhile would only walk
# objects that are all still alive. Its services collect as usual.
gc.disable()

# Where fake_service.py puts the compiled modules, set before it is imported.
if os.environ.get("QZ_BUILD_DIR"):
    sys.pycache_prefix = os.path.join(os.environ["QZ_BUILD_DIR"], "fake-service-pycache")
    sys.dont_write_bytecode = False
else:
    sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import fake_service  # noqa: E402

if __name__ == "__main__":
    fake_service.fork_server(int(sys.argv[1]))
