"""What both bench drivers need: the display, the processes they start, the traced runs, the
served pages, memory and the figures' statistics. bench/run-app-bench runs the Linux program,
bench/run-windows-bench the Windows program under Wine; tests/e2e/harness.py shares the display
and the ending of processes."""
import json
import os
import re
import select
import signal
import statistics
import subprocess
import sys
import time

started = []  # Popen of our own, each ended by its id


def log(*args):
    print(*args, file=sys.stderr, flush=True)


# ---------------------------------------------------------------------------------------------
# Processes


def end_process(process, grace=3.0):
    """Asks the process to end, and ends it after `grace` seconds if it has not."""
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start(cmd, **kw):
    process = subprocess.Popen(cmd, **kw)
    started.append(process)
    return process


def stop_all():
    """Ends every process started by start(), the last first."""
    while started:
        end_process(started.pop(), 5.0)


def install_deps(root):
    # A new machine gets what building and running the programs needs first.
    subprocess.run([os.path.join(root, "scripts", "install-deps")], check=True,
                   stdout=subprocess.DEVNULL)


# ---------------------------------------------------------------------------------------------
# Display


def start_xvfb(size, output=subprocess.DEVNULL, timeout=15):
    """Xvfb on a display number it picks itself; returns (process, ":N"), with None for the name
    when it announced none within `timeout` seconds or ended."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size + "x24", "-nolisten", "tcp",
         # Without it the server resets when its last client leaves, and refuses connections
         # meanwhile.
         "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=output, stderr=output)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + timeout
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or xvfb.poll() is not None:
            break
        if select.select([read_end], [], [], left)[0]:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip().isdigit() or xvfb.poll() is not None:
        return xvfb, None
    return xvfb, ":" + number.strip().decode()


def window_manager_running(display):
    result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                            env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return "window id" in result.stdout


def start_display(size="1920x1080"):
    """Xvfb and openbox of our own, both ended by stop_all(); returns the display's name."""
    xvfb, display = start_xvfb(size)
    started.append(xvfb)
    if display is None:
        raise RuntimeError("Xvfb gave no display")
    start(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=display),
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 15
    while not window_manager_running(display):
        if time.monotonic() > deadline:
            raise RuntimeError("openbox did not manage the display")
        time.sleep(0.05)
    return display


# ---------------------------------------------------------------------------------------------
# Served pages


# A GBK item block of a shop page ("瓴丹精选商品", "月销", "件", a price), about 600 bytes.
def pad_block(i, port):
    name = "瓴丹精选商品".encode("gbk")
    return (b'<div class="ld-pad-item" style="float:left;width:220px;height:120px;margin:5px;'
            b'border:1px solid #ddd"><a href="http://127.0.0.1:%d/item?id=%d">' % (port, i) + name +
            b" %d</a><p><b>\xa3\xa4%d.00</b> " % (i, 10 + i % 900) + "月销".encode("gbk") +
            b" %d " % (i * 7 % 1000) + "件".encode("gbk") + b"</p>\r\n<!-- item %d -->\r\n"
            b"<span style=\"color:#c40000;font-size:12px\">&nbsp;</span></div>\r\n" % i)


def padded(frame, size, port):
    """The shop frame with item blocks in front of its </body> until it holds about `size` bytes."""
    at = frame.lower().rfind(b"</body>")
    head, tail = frame[:at], frame[at:]
    pad = bytearray(b'<div class="ld-pad" style="clear:both">\r\n')
    i = 0
    while len(head) + len(pad) + len(tail) + 8 < size:
        pad += pad_block(i, port)
        i += 1
    pad += b"</div>\r\n"
    return head + bytes(pad) + tail


def serve_templates(build, folder, size, port):
    """Writes both shop frames of the build's server folder into `folder`, padded to `size`
    bytes (as they are when size is 0); returns the market frame as served."""
    src = os.path.join(build, "server", "ldxz", "lddmylq")
    dst = os.path.join(folder, "ldxz", "lddmylq")
    for name in ("jsb.txt", "tmb.txt"):
        with open(os.path.join(src, name), "rb") as f:
            frame = f.read()
        with open(os.path.join(dst, name), "wb") as f:
            f.write(padded(frame, size, port) if size else frame)
    with open(os.path.join(dst, "jsb.txt"), "rb") as f:
        return f.read()


def start_server(folder, port):
    return start([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port),
                  "--directory", folder], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# ---------------------------------------------------------------------------------------------
# Traced runs


def run_traced(cmd, env, timeout, clock, cwd=None, on_mark=None):
    """Runs until it exits or `timeout` seconds have passed; returns (spawn time ns on `clock`,
    [(name, ns, detail)]) from its "LDTRACE <name> <ns> [detail]" lines. on_mark(name, detail,
    process), when given, returns the detail to keep, while the program waits for the next line."""
    t0 = time.clock_gettime_ns(clock)
    p = start(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    marks, pending = [], b""
    deadline = time.monotonic() + timeout
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            log("timeout:", os.path.basename(cmd[-1]))
            break
        if not select.select([p.stdout], [], [], left)[0]:
            continue
        chunk = os.read(p.stdout.fileno(), 65536)
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            m = re.match(rb"LDTRACE (\S+) (\d+) ?(.*?)\s*$", line)
            if m:
                name, detail = m.group(1).decode(), m.group(3).decode()
                if on_mark:
                    detail = on_mark(name, detail, p)
                marks.append((name, int(m.group(2)), detail))
    end_process(p, 5.0)
    started.remove(p)
    return t0, marks


def fields(detail):
    """The key=value words of a mark's detail; other words are left out."""
    return dict(word.split("=", 1) for word in detail.split() if "=" in word)


def first(marks, name):
    return next((ns for n, ns, _ in marks if n == name), None)


def since_start(runs, name):
    """ms from the spawn to the first mark of that name, for each run that has one."""
    return [(first(m, name) - t0) / 1e6 for t0, m in runs if first(m, name)]


def click_to(marks, name):
    """ms from each click to the next mark of that name before the following click."""
    out, click = [], None
    for n, ns, _ in marks:
        if n == "click":
            click = ns
        elif n == name and click is not None:
            out.append((ns - click) / 1e6)
            click = None
    return out


def stalls(marks):
    """Longest stall of the window's event loop (ms) before the first click, and after it."""
    before, after, clicked = 0.0, 0.0, False
    for n, _, d in marks:
        if n == "click":
            clicked = True
        elif n == "stall":
            ms = float(fields(d)["ms"])
            if clicked:
                after = max(after, ms)
            else:
                before = max(before, ms)
    return before, after


def save(path, **runs):
    """Every mark of every run, with the commit they were taken on, as JSON."""
    # "-dirty" when the checkout held changes not committed.
    commit = subprocess.run(["git", "-C", os.path.dirname(os.path.abspath(__file__)), "describe",
                             "--always", "--dirty"], capture_output=True, text=True).stdout.strip()
    with open(path, "w") as f:
        json.dump(dict(runs, commit=commit, saved=time.strftime("%Y-%m-%d %H:%M UTC",
                                                                time.gmtime())), f)


def linux_written(path):
    """From a run of bench/run-app-bench saved with LD_BENCH_SAVE: the Linux program's median
    click to PreviewFile written at each page size, in ms, and where the run comes from."""
    with open(path) as f:
        saved = json.load(f)
    figures = {label: median([ms for (_, marks), _ in rounds
                              for ms in click_to(marks, "file-written")])
               for label, rounds in saved["results"].items()}
    return figures, f"{path}, commit {saved.get('commit', '?')}, {saved.get('saved', '?')}"


# ---------------------------------------------------------------------------------------------
# Memory


def tree_memory(root):
    """(RSS, PSS) in KiB of /proc/<pid>/smaps_rollup, summed over the process and its
    descendants, and how many there were."""
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                line = f.read()
        except OSError:
            continue
        parents[int(name)] = int(line[line.rfind(")") + 2:].split()[1])
    rss = pss = count = 0
    for pid in parents:
        up = pid
        while up not in (root, 0, 1) and up in parents:
            up = parents[up]
        if up != root:
            continue
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                text = f.read()
        except OSError:
            continue
        rss += int(re.search(r"^Rss:\s+(\d+)", text, re.M).group(1))
        pss += int(re.search(r"^Pss:\s+(\d+)", text, re.M).group(1))
        count += 1
    return rss, pss, count


# ---------------------------------------------------------------------------------------------
# Statistics and the report


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def quartiles(xs):
    """(p25, p75), or None for fewer than four figures."""
    xs = sorted(x for x in xs if x is not None)
    if len(xs) < 4:
        return None
    q = statistics.quantiles(xs, n=4)
    return q[0], q[2]


def spread(xs):
    """The quartiles as "[p25-p75]": how far single values stray from the median."""
    q = quartiles(xs)
    return f"[{q[0]:.2f}-{q[1]:.2f}]" if q else ""


def range_of(xs):
    xs = [x for x in xs if x is not None]
    return f"{min(xs):.2f} to {max(xs):.2f}" if xs else "-"


def ratios(pairs):
    """a / b of each (a, b) pair in which both are positive."""
    return [a / b for a, b in pairs if a and b and a > 0 and b > 0]


def least_squares(xs, ys):
    """(slope, intercept) of the line nearest the points."""
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
    return slope, my - slope * mx


def ratio(a, b):
    # Only between two positive figures: a ratio to an intercept near zero says nothing.
    return f"{a / b:5.2f}" if a is not None and b is not None and a > 0 and b > 0 else "  -  "


def row(label, ours, base, unit="ms", note="", width=56, digits=1):
    """One figure beside the other side's, with the ratio."""
    fo = f"{ours:9.{digits}f}" if ours is not None else "        -"
    fb = f"{base:9.{digits}f}" if base is not None else "        -"
    print(f"  {label:<{width}} {fo} {unit:<4} {fb} {unit:<4} {ratio(ours, base)}  {note}".rstrip())


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])
