#!/usr/bin/env bash
# Makes the KeePass files the import tests read, with KeePassXC's own command line (Debian:
# keepassxc) and, for a KDBX 3.1 file with entries, pykeepass (python3-pykeepass) over a file
# keepassxc-cli created. Run from this folder; the files are kept in git.
set -euo pipefail
cd "$(dirname "$0")"
rm -f ./*.kdbx ./*.key

# KDBX 4.1 with AES-KDF: keepassxc-cli's import of a KeePass XML.
printf 'pw41\npw41\n' | keepassxc-cli import -q -p -t 100 entries.xml kxc-41-aeskdf.kdbx

# Key files in every format KeePassXC reads, each beside the password "pwkey".
keepassxc-cli db-create -q --set-key-file xml-v2.key keyfile-probe.kdbx && rm keyfile-probe.kdbx
printf '<?xml version="1.0" encoding="utf-8"?>\n<KeyFile><Meta><Version>1.00</Version></Meta><Key><Data>%s</Data></Key></KeyFile>\n' \
    "$(head -c 32 /dev/urandom | base64)" > xml-v1.key
head -c 32 /dev/urandom > raw32.key
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' > hex64.key
head -c 1000 /dev/urandom > hashed.key
for key in xml-v2 xml-v1 raw32 hex64 hashed; do
    printf 'pwkey\npwkey\n' | keepassxc-cli import -q -p -t 100 --set-key-file "$key.key" entries.xml "kxc-41-$key.kdbx"
done
# A key file alone, no password.
keepassxc-cli import -q -t 100 --set-key-file raw32.key entries.xml kxc-41-keyonly.kdbx </dev/null

# KDBX 3.1: keepassxc-cli's db-create, entries added by pykeepass (which keeps the version).
printf 'pw31\npw31\n' | keepassxc-cli db-create -q -p -t 100 kxc-31.kdbx
/usr/bin/python3 - <<'PY'
from pykeepass import PyKeePass
kp = PyKeePass("kxc-31.kdbx", password="pw31")
internet = kp.add_group(kp.root_group, "Internet")
e = kp.add_entry(internet, "Example Mail", "ann@example.org", "c0rrect horse ✓ 🐴",
                 url="https://mail.example.org/", notes="first line\nsecond line")
e.set_custom_property("PIN", "1234")
e.otp = "otpauth://totp/Example:ann?secret=JBSWY3DPEHPK3PXP&period=30&digits=6"
kp.add_entry(kp.root_group, "Router", "admin", "a,b;c \"quoted\"")
kp.save()
PY
chmod 644 ./*.key ./*.kdbx
