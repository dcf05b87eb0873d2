#!/usr/bin/python3
"""Copies of the master password and of the tile passwords in the memory of the real `tessely`
program, read from /proc/PID/mem as root, before and 25 s after a lock.

    /usr/bin/python3 bench/lock_memory_app.py --exe build/src/tessely [--tiles 43] [--wait 25]
                                              [--display :87] [--keep DIR]

The program runs on its own Xvfb with fresh preferences on a vault made here: the app makes the empty
database once (offscreen), then the owner row and the tiles are inserted with random marker passwords
("Tmk" + 16 letters for the master, "Ttp" + 16 letters for each tile, and a TOTP secret "Ttn" + 16
letters in every tile's notes). Keys reach the window through xdotool after a click on the password
field (Xvfb has no window manager, so the click gives the window the focus). Two runs:

  home    log in, Home shows the cards: scan; Ctrl+L, wait: scan.
  editor  log in, Find the last tile and open it in the editor: scan; Ctrl+L, wait: scan. Only that
          tile's password and notes (the editor's own input) may remain.

Copies are counted in UTF-8 and UTF-16 (little endian) in every readable mapping; each copy found
after the lock is listed with the mapping that holds it.
"""
import argparse, os, random, re, shutil, signal, sqlite3, string, subprocess, sys, tempfile, time

ALPHABET = string.ascii_letters + string.digits


def marker(prefix):
    return prefix + "".join(random.choice(ALPHABET) for _ in range(16))


def log(*a):
    print(time.strftime("%H:%M:%S"), *a, file=sys.stderr, flush=True)


def wait_for(pred, timeout, what):
    end = time.time() + timeout
    while time.time() < end:
        v = pred()
        if v:
            return v
        time.sleep(0.1)
    raise RuntimeError(f"timed out waiting for {what}")


def empty_vault(exe, directory):
    """The app's own empty database.db, made by starting it once offscreen in an empty directory."""
    db = os.path.join(directory, "databases", "database.db")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_CONFIG_HOME=os.path.join(directory, "config"))
    p = subprocess.Popen([exe], cwd=directory, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def ready():
        if not os.path.exists(db):
            return False
        try:
            c = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
            tables = {r[0] for r in c.execute("select name from sqlite_master where type='table'")}
            c.close()
            return {"tiles", "users"} <= tables
        except sqlite3.Error:
            return False

    try:
        wait_for(ready, 30, "the empty database")
    finally:
        p.terminate()
        p.wait(10)
    return db


def fill(template, workdir, master, tiles):
    dbdir = os.path.join(workdir, "databases")
    os.makedirs(dbdir, mode=0o700)
    db = os.path.join(dbdir, "database.db")
    shutil.copyfile(template, db)
    os.chmod(db, 0o600)
    c = sqlite3.connect(db)
    c.execute("BEGIN")
    c.execute("INSERT INTO users (username, password) VALUES (?, ?)", ("Owner", master))
    c.executemany(
        "INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, favorite, "
        "selected, editing) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
        (("MAIL", i + 1, 58513, f"Account {i}", f"user{i}@example.org", pw,
          f"otpauth://totp/Account{i}?secret={notes}", ) for i, (pw, notes) in enumerate(tiles)))
    c.execute("COMMIT")
    c.close()


def readable_regions(pid):
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            parts = line.split(None, 5)
            start, end = (int(x, 16) for x in parts[0].split("-"))
            name = parts[5].strip() if len(parts) > 5 else "[anon]"
            if parts[1][0] != "r" or name in ("[vvar]", "[vsyscall]"):
                continue
            yield start, end, name or "[anon]"


UTF8 = re.compile(rb"T(?:mk|tp|tn)[A-Za-z0-9]{16}")
UTF16 = re.compile(rb"T\x00(?:m\x00k|t\x00p|t\x00n)\x00(?:[A-Za-z0-9]\x00){16}")


def scan(pid):
    """{marker: [(encoding, mapping name), ...]} for every marker found in the process's memory."""
    found = {}
    with open(f"/proc/{pid}/mem", "rb", buffering=0) as mem:
        for start, end, name in readable_regions(pid):
            try:
                mem.seek(start)
                data = mem.read(end - start)
            except OSError:
                continue
            for m in UTF8.finditer(data):
                found.setdefault(m.group().decode(), []).append(("utf-8", name))
            for m in UTF16.finditer(data):
                found.setdefault(m.group().decode("utf-16-le"), []).append(("utf-16", name))
    return found


class Run:
    def __init__(self, exe, display, work):
        self.exe, self.display, self.work, self.procs = exe, display, work, []
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "QT_", "XDG_", "AT_SPI"))}
        self.env.update(DISPLAY=display, XDG_CONFIG_HOME=os.path.join(work, "config"))

    def spawn(self, cmd, log_name, **kw):
        f = open(os.path.join(self.work, log_name), "ab")
        p = subprocess.Popen(cmd, stdout=f, stderr=subprocess.STDOUT, **kw)
        self.procs.append(p)
        return p

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True, timeout=30)

    def start(self):
        xvfb = self.spawn(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"], "xvfb.log")
        wait_for(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0, 20,
                 "Xvfb")
        # A display already taken answers too, but the server started here has ended then.
        time.sleep(0.5)
        if xvfb.poll() is not None:
            raise RuntimeError(f"display {self.display} is in use: pick another with --display")
        os.makedirs(os.path.join(self.work, "config"), exist_ok=True)
        self.out = os.path.join(self.work, "stdout.txt")
        self.app = self.spawn([self.exe], "stdout.txt", env=self.env, cwd=self.work)

        def window():
            ids = self.xdo("search", "--onlyvisible", "--pid", str(self.app.pid)).stdout.split()
            return int(ids[0]) if ids else None

        self.win = wait_for(window, 60, "the window")
        wait_for(lambda: "LOGIN LOADING DATA" in self.output(), 30, "Login")
        time.sleep(1.0)

    def output(self):
        with open(self.out, errors="replace") as f:
            return f.read()

    def login(self, master):
        self.xdo("windowfocus", "--sync", str(self.win))
        # The password field: the window is 600x800 at 0,0 and the field's middle is at 300,188.
        self.xdo("mousemove", "300", "188", "click", "1")
        time.sleep(0.3)
        self.xdo("mousemove", "1270", "1010")
        self.xdo("type", "--delay", "30", master)
        self.xdo("key", "Return")
        # Home prints its category list once its cards are loaded.
        wait_for(lambda: re.search(r"^\[.*\]$", self.output(), re.M), 60, "Home")
        time.sleep(2.0)

    def keys(self, *keys):
        for k in keys:
            self.xdo("key", k)
            time.sleep(0.15)

    def type(self, text):
        self.xdo("type", "--delay", "30", text)

    def screenshot(self, name):
        # With ImageMagick's import, where it is installed: what the window showed at each scan.
        if shutil.which("import"):
            path = os.path.join(self.work, name + ".png")
            subprocess.run(["import", "-window", "root", path], env=self.env, capture_output=True)

    def stop(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def tally(found, master, tiles, keep=()):
    """Copies of the master and of the tile passwords and notes markers: (master, tiles with a copy,
    password copies, notes copies), leaving out the markers in keep."""
    m = len(found.get(master, []))
    pw = [len(found.get(p, [])) for p, _ in tiles if p not in keep]
    notes = [len(found.get(n, [])) for _, n in tiles if n not in keep]
    return m, sum(1 for c in pw if c), sum(pw), sum(notes), sum(1 for c in notes if c)


def report(label, found, master, tiles, keep=()):
    m, with_copy, pw, notes, notes_tiles = tally(found, master, tiles, keep)
    u8 = sum(1 for v in found.values() for e, _ in v if e == "utf-8")
    u16 = sum(1 for v in found.values() for e, _ in v if e == "utf-16")
    print(f"{label:<28} master {m:4d}   tile passwords {pw:5d} ({with_copy} of {len(tiles) - len(keep) // 2} "
          f"tiles)   notes secrets {notes:5d} ({notes_tiles} tiles)   [utf-8 {u8}, utf-16 {u16}, all markers]")
    return m + pw + notes


def where(found, wanted):
    places = {}
    for k in wanted:
        for enc, name in found.get(k, []):
            places[(enc, name)] = places.get((enc, name), 0) + 1
    for (enc, name), n in sorted(places.items(), key=lambda x: -x[1]):
        print(f"      {n:4d} x {enc:<6} in {name}")


def one_run(args, template, kind):
    work = tempfile.mkdtemp(prefix=f"lockmem-{kind}-", dir=args.keep)
    master = marker("Tmk")
    tiles = [(marker("Ttp"), marker("Ttn")) for _ in range(args.tiles)]
    fill(template, work, master, tiles)
    run = Run(args.exe, args.display, work)
    try:
        run.start()
        run.login(master)
        keep = ()
        if kind == "editor":
            last = args.tiles - 1
            run.keys("ctrl+f")
            time.sleep(0.5)
            run.type(f"Account {last}")
            time.sleep(0.8)
            run.keys("Return")
            wait_for(lambda: f"with name Account {last}" in run.output(), 20, "the editor")
            time.sleep(1.5)
            keep = tiles[last]
        run.screenshot(f"{kind}-before")
        before = scan(run.app.pid)
        failures = 0
        report(f"{kind}: before the lock", before, master, tiles, keep)
        logins = run.output().count("LOGIN LOADING DATA")
        run.keys("ctrl+l")
        # The lock screen is the Login screen, which reads the owner record again.
        wait_for(lambda: run.output().count("LOGIN LOADING DATA") > logins, 20, "the lock screen")
        time.sleep(args.wait)
        run.screenshot(f"{kind}-locked")
        after = scan(run.app.pid)
        left = report(f"{kind}: {args.wait} s after the lock", after, master, tiles, keep)
        if kind == "editor":
            pw, notes = keep
            print(f"{'':<28} the open tile's own password {len(after.get(pw, []))}, notes secret "
                  f"{len(after.get(notes, []))}")
        known = {master, *(k for t in tiles for k in t)}
        strays = {k: v for k, v in after.items() if k not in known}
        if strays:
            print(f"    {sum(map(len, strays.values()))} other marker-like strings (none of this run's markers): "
                  + ", ".join(f"{k} ({e} in {n})" for k, v in strays.items() for e, n in v))
        if left:
            others = [master] + [k for t in tiles if t != keep for k in t]
            print("    where the copies after the lock are:")
            where(after, others)
            failures = 1
        if run.app.poll() is not None:
            print(f"    the app ended early (exit {run.app.returncode})")
            failures = 1
        return failures
    finally:
        run.stop()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", required=True)
    ap.add_argument("--tiles", type=int, default=43)
    ap.add_argument("--wait", type=float, default=25.0)
    ap.add_argument("--display", default=":87")
    ap.add_argument("--runs", default="home,editor")
    ap.add_argument("--keep", default=None, help="keep each run's folder (logs, screenshots) under DIR")
    args = ap.parse_args()
    if os.geteuid() != 0:
        sys.exit("reading another program's memory needs root")
    args.exe = os.path.abspath(args.exe)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
    base = tempfile.mkdtemp(prefix="lockmem-template-")
    try:
        template = empty_vault(args.exe, base)
        print(f"tessely {args.exe}, {args.tiles} tiles, scan {args.wait:g} s after Ctrl+L")
        failures = sum(one_run(args, template, kind) for kind in args.runs.split(","))
    finally:
        shutil.rmtree(base, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
