#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into corpus/<target>/ (run it again after a change
of the vault's creation statements or of a target's input layout; the files are kept in git)."""
import os
import sqlite3
import struct
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

CREATE_TILES = ("CREATE TABLE tiles(\n"
                "      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                "      category TEXT,\n"
                "      indexNumber INTEGER,\n"
                "      iconCode INTEGER,\n"
                "      name TEXT,\n"
                "      username TEXT,\n"
                "      password TEXT,\n"
                "      notes TEXT,\n"
                "      favorite INTEGER NOT NULL,\n"
                "      selected INTEGER NOT NULL,\n"
                "      editing INTEGER NOT NULL\n"
                "    )")
CREATE_USERS = ("CREATE TABLE users(\n"
                "      id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                "      username TEXT NOT NULL,\n"
                "      password TEXT NOT NULL\n"
                "    )")
TILE_COLUMNS = ["id", "category", "indexNumber", "iconCode", "name", "username", "password", "notes",
                "favorite", "selected", "editing"]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("utf-8"))


def utf16le_units(units, bom=True):
    return (b"\xff\xfe" if bom else b"") + b"".join(struct.pack("<H", u) for u in units)


def units_of(text):
    return list(struct.unpack("<%dH" % (len(text.encode("utf-16-le")) // 2), text.encode("utf-16-le")))


def csv_seeds():
    write("csv_import", "keepassxc.csv",
          '"Group","Title","Username","Password","URL","Notes","TOTP","Icon","Last Modified","Created"\n'
          '"Root/Internet/Mail","Post","me@example.org","p\u00e4ss ""w"" \U0001F511","https://mail.example.org/in",'
          '"line one\nline two","otpauth://totp/x?secret=JBSWY3DPEHPK3PXP","0","2024-01-01T10:00:00Z",'
          '"2024-01-01T10:00:00Z"\n'
          '"Root","","user","pw","example.net/login","","","0","",""\n')
    write("csv_import", "keepassxc_group_spaces.csv",
          '"Group","Title","Username","Password","URL","Notes"\n"Root/ Internet /\nline ","T","u","p","",""\n')
    write("csv_import", "bitwarden.csv",
          "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp\n"
          "Social \u00df,1,login,Chat,n,pin: 1234,0,https://chat.example,me,pw,\n"
          ",,card,Visa,,,0,,,,\n"
          ",,login,\"Quoted, name\",\"multi\r\nline\",,0,,u2,\"p,w\",otpauth://totp/y\n")
    write("csv_import", "chromium.csv",
          "name,url,username,password,note\n"
          "example.com,https://example.com/login,alice,s3cret,a note\n"
          ",https://host.example:8443/a?b,bob,pw2,\n")
    write("csv_import", "firefox.csv",
          '"url","username","password","httpRealm","formActionOrigin","guid","timeCreated","timeLastUsed",'
          '"timePasswordChanged"\n'
          '"https://www.example.org","carol","hunter2",,"https://www.example.org","{0b6a-11}","1700000000000",'
          '"1700000000000","1700000000000"\n')
    write("csv_import", "generic_pin.csv", "name,url,username,password,pin\nBank,https://bank.example,me,pw,1234\n")
    write("csv_import", "generic_semicolon.csv",
          "Title;Login;Password;Website;Comments;Group;Fav\nZoom;z@example.org;pw;zoom.us;;Work;yes\n")
    write("csv_import", "generic_tabs.csv", "title\tuser\tpass\n\u0915\u094d\u0937\tuser\tp\u00e4ss\n")
    write("csv_import", "utf8_bom.csv", b"\xef\xbb\xbf" + "name,password\nm\u00e4il \U0001F4EC,p\n".encode())
    write("csv_import", "utf16le_bom.csv",
          utf16le_units(units_of("title,username,password\r\nMail \U0001F4EC,me,p\U0001F600ss\r\n")))
    write("csv_import", "utf16be_bom.csv", b"\xfe\xff" + "name,password\nx,y\n".encode("utf-16-be"))
    write("csv_import", "utf16_lone_surrogate.csv",
          utf16le_units(units_of("name,password\nmail,pa") + [0xD800] + units_of("ss\n")))
    write("csv_import", "latin1.csv", b"name,password\nm\xe4il,p\n")
    write("csv_import", "broken_quote.csv", 'name,password\n"open,pw\n')
    write("csv_import", "quotes_and_breaks.csv",
          'name,username,password,notes\n" lead","u ""q""","pw","a\r\nb\rc\nd"\n\n\nplain,u,p,\n')


def character_seeds():
    # Layout: the limit, the length of `before` in bytes, its UTF-16LE units, then `after`'s units.
    def case(name, limit, before, after):
        b = b"".join(struct.pack("<H", u) for u in before)
        a = b"".join(struct.pack("<H", u) for u in after)
        write("characters", name, bytes([limit, len(b)]) + b + a)
    case("emoji_virama", 1, [], units_of("\U0001F600\u094d"))
    case("mark_before_devanagari", 2, units_of("&"), units_of("&\u0300\u0915"))
    case("flags_after_emoji", 2, units_of("\U0001F600"), units_of("\U0001F600\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA"))
    case("zwj_family", 3, units_of("ab"), units_of("ab\U0001F468\u200d\U0001F469\u200d\U0001F467c"))
    case("crlf_mark_indic", 4, [], units_of("\r\n\u0301\u0915"))
    case("lone_surrogates", 3, [0x61, 0xD800], [0x61, 0xD800, 0x62, 0xDC00, 0x0301])
    case("conjunct", 2, units_of("\u0915"), units_of("\u0915\u094d\u0937a\u0915\u093f"))
    case("halfwidth_mark_before_indic", 2, units_of("\u0915"), units_of("\uf6ca\uff9e\u0915\u093f"))
    case("zwj_emoji_before_indic", 2, [], units_of("\U0001F468\u200d\U0001F469\u0915"))
    case("paste_in_middle", 5, units_of("abcd"), units_of("abXYZcd"))
    case("over_limit_loaded", 4, units_of("\U0001F511" * 6), units_of("x" + "\U0001F511" * 6))


def record_seeds():
    # Layout per map: (column pick, value kind, value bytes...)*, 0xff; the tile's map, then the owner's.
    def text(s):
        raw = s.encode("utf-16-le")
        return bytes([4, len(raw)]) + raw
    def integer(v):
        return bytes([1, v & 0xff])
    null = bytes([0])
    one = bytes([2])
    tile = {"id": integer(7), "category": text("MAIL"), "indexNumber": integer(3), "iconCode": integer(9),
            "name": text("Post \U0001F4EC"), "username": text("me"), "password": text("p\u00e4ss"),
            "notes": text(""), "favorite": one, "selected": integer(0), "editing": null}
    def tile_map(values):
        return b"".join(bytes([TILE_COLUMNS.index(k)]) + v for k, v in values.items()) + b"\xff"
    owner = bytes([0]) + integer(1) + bytes([1]) + text("Ann") + bytes([2]) + text("master \U0001F511") + b"\xff"
    write("records", "valid", tile_map(tile) + owner)
    write("records", "null_category", tile_map({**tile, "category": null, "id": null}) + owner)
    write("records", "blob_name", tile_map({**tile, "name": bytes([5, 3]) + b"n\x00\xff"}) + owner)
    write("records", "half_index", tile_map({**tile, "indexNumber": bytes([3, 1])}) + owner)
    write("records", "bool_favorite", tile_map({**tile, "favorite": bytes([6, 1])}) + owner)
    write("records", "owner_blob_password", tile_map(tile) + bytes([0]) + integer(1) + bytes([1]) + text("Ann")
          + bytes([2, 5, 2]) + b"pw" + b"\xff")
    write("records", "missing_columns", tile_map({"name": text("n")}) + b"\xff")


def vault(name, statements, page_size=512, patch=None):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "v.db")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size = %d" % page_size)
        for statement in statements:
            db.execute(statement)
        db.commit()
        db.close()
        data = bytearray(open(path, "rb").read())
    if patch:
        patch(data)
    write("vault_import", name, bytes(data))


def tile_insert(values):
    return ("INSERT INTO tiles (category, indexNumber, iconCode, name, username, password, notes, favorite, "
            "selected, editing) VALUES (%s)" % values)


def vault_seeds():
    owner = "INSERT INTO users (username, password) VALUES ('Ann', 'master \U0001F511')"
    tiles = [tile_insert("'MAIL', 1, 58000, 'Post \U0001F4EC', 'me', 'p''w', 'line\nline', 1, 0, 0"),
             tile_insert("NULL, 2, 58001, 'Bank', 'u', 'pw', '', 0, 1, 1")]
    base = [CREATE_TILES, CREATE_USERS, owner] + tiles
    vault("version2.db", base + ["PRAGMA user_version = 2"])
    vault("version1.db", base + ["PRAGMA user_version = 1"])
    vault("version3.db", base + ["PRAGMA user_version = 3"])
    vault("no_owner.db", [CREATE_TILES, CREATE_USERS] + tiles + ["PRAGMA user_version = 2"])
    vault("empty.db", [CREATE_TILES, CREATE_USERS, "PRAGMA user_version = 2"])
    vault("blob_name.db", base + [tile_insert("'C', 3, 1, X'6e00ff', 'u', 'p', 'x', 0, 0, 0"),
                                  "PRAGMA user_version = 2"])
    vault("half_index.db", base + [tile_insert("'C', 0.5, 1, 'n', 'u', 'p', 'x', 0, 0, 0"),
                                   "PRAGMA user_version = 2"])
    vault("owner_blob_password.db", base + ["UPDATE users SET password = X'7077'", "PRAGMA user_version = 2"])
    vault("with_index.db", base + ["CREATE INDEX byName ON tiles(name)", "PRAGMA user_version = 2"])
    vault("password_numeric.db", [CREATE_TILES.replace("password TEXT", "password NUMERIC"), CREATE_USERS, owner]
          + tiles + ["PRAGMA user_version = 2"])
    vault("other_schema.db", ["CREATE TABLE notes(id, body)", "INSERT INTO notes VALUES (1, 'x')",
                              "PRAGMA user_version = 2"])

    def wrong_free_count(data):
        count = struct.unpack(">I", data[36:40])[0]
        data[36:40] = struct.pack(">I", count + 1)
    filled = base + [tile_insert("'C', %d, 1, 'n', 'u', 'p', printf('%%.*c', 600, 'x'), 0, 0, 0" % (i + 10))
                     for i in range(6)] + ["DELETE FROM tiles WHERE indexNumber >= 10", "PRAGMA user_version = 2"]
    vault("wrong_free_count.db", filled, patch=wrong_free_count)

    def wal_header(data):
        data[18] = 2
        data[19] = 2
    vault("wal_header.db", base + ["PRAGMA user_version = 2"], patch=wal_header)


if __name__ == "__main__":
    csv_seeds()
    character_seeds()
    record_seeds()
    vault_seeds()
