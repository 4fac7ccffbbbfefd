# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes time.sleep wait on a relative time limit, for the Python tests and the Orca they start,
once imported.

Python 3.11's time.sleep waits until a deadline on the monotonic clock (clock_nanosleep with
TIMER_ABSTIME). libfaketime, which a reproducibility check preloads to move the clock months
ahead, shifts that deadline by its offset; where it leaves the monotonic clock itself as it is,
as libfaketime 0.9.10 does under qemu-user, the deadline falls before the clock's start and the
sleep fails at once with EINVAL. select's time limit is relative, so it is left alone. subprocess
sleeps through time.sleep while it waits for a process with a time limit: hence the module's own
function replaced, not a second one beside it.
"""

import select
import time


def _pause(secondes):
    """Sleeps secondes, as time.sleep; select resumes an interrupted wait for the time left."""
    select.select([], [], [], secondes)


time.sleep = _pause
