#!/usr/bin/python3
"""Runs a console program in a pseudo-terminal, as a person at a terminal does, and follows a
script of steps:

    console.py [--pipe] [--expect REGEX | --enter TEXT]... -- COMMAND [ARG...]

--expect waits (up to 60 s) until the screen's text so far matches REGEX (re.search, DOTALL);
--enter types TEXT and presses Enter (CR, what the Enter key sends) once the program reads the
console. The screen's text is what the program wrote with the terminal's control sequences
taken out (Wine's console draws with them; a cursor move to the right is taken as blanks).
When the steps are done the program is stopped. Prints the screen's text; exits 1 when a step
failed. With --pipe the program's standard input and output are pipes instead, and --enter
writes TEXT and a newline, as a slow writer would.
"""
import os
import pty
import re
import select
import signal
import sys
import termios
import time

BOUND = 60.0


def screen(raw):
    text = raw.decode("utf-8", "replace")
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or 1), text)
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", "", text)


def main(argv):
    split = argv.index("--")
    steps, command = argv[1:split], argv[split + 1:]
    piped = steps[:1] == ["--pipe"]
    if piped:
        steps = steps[1:]
        to_program, from_program = os.pipe(), os.pipe()
        pid = os.fork()
        if pid == 0:
            os.setsid()
            os.dup2(to_program[0], 0)
            os.dup2(from_program[1], 1)
            os.execvp(command[0], command)
        os.close(to_program[0])
        os.close(from_program[1])
        fd, typed = from_program[0], to_program[1]
    else:
        pid, fd = pty.fork()
        if pid == 0:
            os.execvp(command[0], command)
        typed = fd
    raw = b""
    ok = True
    for kind, value in zip(steps[0::2], steps[1::2]):
        if kind == "--enter" and piped:
            os.write(typed, value.encode() + b"\n")
            continue
        if kind == "--enter":
            # Wine's console takes the terminal out of line mode when the program first reads
            # it; typed earlier, the line would go through the terminal's own line editing.
            deadline = time.monotonic() + BOUND
            while termios.tcgetattr(fd)[3] & termios.ICANON:
                if time.monotonic() > deadline:
                    print(f"console.py: the program never read the console", file=sys.stderr)
                    ok = False
                    break
                select.select([], [], [], 0.01)
            if not ok:
                break
            os.write(fd, value.encode() + b"\r")
            continue
        deadline = time.monotonic() + BOUND
        while not re.search(value, screen(raw), re.DOTALL):
            left = deadline - time.monotonic()
            ready = select.select([fd], [], [], max(left, 0))[0] if left > 0 else []
            try:
                data = os.read(fd, 4096) if ready else b""
            except OSError:  # the program has ended and the terminal with it
                data = b""
            if not data:
                print(f"console.py: not seen within {BOUND:.0f} s: {value}", file=sys.stderr)
                ok = False
                break
            raw += data
        if not ok:
            break
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    os.waitpid(pid, 0)
    print(screen(raw))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
