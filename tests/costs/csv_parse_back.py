#!/usr/bin/env python3
"""The fleet costs CSV, both forms, read back with the csv module and compared
with sums taken straight from the database file with SQLite.

    csv_parse_back.py MOTRINO_DB COSTS_WINDOW_EXPORT

The database is the demo fleet plus a few rows that a careless export gets
wrong: texts with separators, quotes and formula starts, negative amounts, a
month that does not read, a period edge, a service without a date."""

import csv
import io
import os
import sqlite3
import subprocess
import sys
import tempfile
import unicodedata
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

TOOL, WINDOW_EXPORT = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
HEADER = ["ID", "License plates", "Brand name", "Series", "Model", "Sector", "Maintenance", "Repairs",
          "MOT test and insurance", "Other expenses", "Fuel", "Total", "Distance", "Cost per 100 km",
          "Leasing (undated)", "Fuel (undated)"]
KINDS = ["Maintenance", "Repairs", "MOT test and insurance", "Other expenses", "Fuel"]
failures = []
checked = 0


def check(condition, text):
    if not condition:
        failures.append(text)


def run(args, env_locale):
    env = dict(os.environ, LC_ALL=env_locale, LANG=env_locale, QT_QPA_PLATFORM="offscreen")
    return subprocess.run(args, capture_output=True, env=env)


def fuel_units(cost):
    # The program rounds the fuel cost once, to the nearest ten-thousandth, a half away from zero.
    return int(Decimal(cost * 10000.0).to_integral_value(rounding=ROUND_HALF_UP)) if cost is not None else 0


def mileage_month(text):
    try:
        month, year = text.strip().split("/")
        month, year = int(month), int(year)
    except (AttributeError, ValueError):
        return None
    if not 1 <= month <= 12:
        return None
    return "%04d-%02d-01" % (2000 + year if year <= 68 else 1900 + year, month)


def expected(db, first=None, last=None):
    """Per vehicle ID: kind sums in units, distance, undated leasing and fuel, straight from SQLite."""
    con = sqlite3.connect(db)
    inside = lambda day: (first is None or day >= first) and (last is None or day <= last)
    out = {}
    for vid, plates, brand, series, model, sector in con.execute(
            "SELECT ID, Registracija, Marka_Vozila, Tip_Vozila, Model_Vozila, Sektor FROM Vozilo_Osnovno"):
        out[vid] = dict(texts=[plates or "", brand or "", series or "", model or "", sector or ""],
                        kinds={k: 0 for k in KINDS}, distance=0, leasing=0, fuel_undated=0)
    dated = [("Maintenance", "Odrzavanje", "Datum_Servisa", "Iznos"), ("Repairs", "Popravci", "Datum_Servisa", "Iznos"),
             ("MOT test and insurance", "OsigPreg", "Datum", "Ukupno"), ("Other expenses", "OstaliTroskovi", "Datum", "Cijena")]
    for kind, table, date, amount in dated:
        # An empty date reads as 30.12.1899, the program's zero date.
        for vid, total in con.execute(
                f"SELECT IDVozilo, sum(coalesce({amount}, 0)) FROM {table} "
                f"WHERE substr(coalesce({date}, '1899-12-30'), 1, 10) BETWEEN ? AND ? GROUP BY IDVozilo",
                (first or "0000-00-00", last or "9999-99-99")):
            out[vid]["kinds"][kind] += total
    for vid, total in con.execute("SELECT IDVozilo, sum(coalesce(Cijena, 0)) FROM Leasing GROUP BY IDVozilo"):
        out[vid]["leasing"] += total
    for vid, month, distance, cost in con.execute("SELECT IDVozilo, MjsGod, Ukupno, Trosak FROM Kilometri"):
        day = mileage_month(month)
        if day is None:
            out[vid]["fuel_undated"] += fuel_units(cost)
        elif inside(day):
            out[vid]["kinds"]["Fuel"] += fuel_units(cost)
            out[vid]["distance"] += distance or 0
    # The fleet list's order: brand, series, model, ignoring case and accents (Škoda with the S), ties as stored.
    fold = lambda t: "".join(c for c in unicodedata.normalize("NFKD", t or "") if not unicodedata.combining(c)).casefold()
    order = [row[0] for row in sorted(
        con.execute("SELECT ID, Marka_Vozila, Tip_Vozila, Model_Vozila FROM Vozilo_Osnovno ORDER BY ID"),
        key=lambda r: (fold(r[1]), fold(r[2]), fold(r[3])))]
    return out, order


def cents(units):
    """Units of ten-thousandths rounded to whole cents, a half away from zero."""
    value = Fraction(units, 100)
    magnitude = int(abs(value) + Fraction(1, 2))
    return magnitude if value >= 0 else -magnitude


def spreadsheet_text(text):
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r") else text


def compare(rows, want, order, amount, distance, what):
    global checked
    checked += 1
    check(rows[0] == HEADER, f"{what}: header {rows[0]}")
    body = rows[1:]
    check([int(r[0]) for r in body] == order, f"{what}: the vehicles are not in the fleet list's order")
    for r in body:
        vid = int(r[0])
        w = want[vid]
        check(r[1:6] == [spreadsheet_text(t) for t in w["texts"]], f"{what}: vehicle {vid} texts {r[1:6]}")
        total = sum(w["kinds"].values())
        for kind, text in zip(KINDS, r[6:11]):
            check(amount(text) == amount(w["kinds"][kind]), f"{what}: vehicle {vid} {kind} {text} != {w['kinds'][kind]}")
        check(amount(r[11]) == amount(total), f"{what}: vehicle {vid} total {r[11]} != {total}")
        check(distance(r[12]) == w["distance"], f"{what}: vehicle {vid} distance {r[12]} != {w['distance']}")
        if w["distance"] == 0:
            check(r[13] == "", f"{what}: vehicle {vid} has no distance but a cost per 100 km {r[13]}")
        else:
            # total / distance x 100 in units is total x 100 / distance; whole cents of it
            per100 = cents(Fraction(total * 100, w["distance"]))
            check(amount(r[13]) == amount(per100 * 100), f"{what}: vehicle {vid} cost per 100 km {r[13]} != {per100} cents")
        check(amount(r[14]) == amount(w["leasing"]), f"{what}: vehicle {vid} leasing {r[14]}")
        check(amount(r[15]) == amount(w["fuel_undated"]), f"{what}: vehicle {vid} undated fuel {r[15]}")


def plain_amount(value):
    """Exact units from the command line's "1234.5678" or from units."""
    if isinstance(value, int):
        return value
    check("," not in value and value.count(".") == 1 and len(value.split(".")[1]) >= 2, f"not a plain amount: {value}")
    return int(Fraction(value) * 10000)


def locale_amount(decimal, group):
    def parse(value):
        if isinstance(value, int):
            return cents(value)
        check(value.split(decimal)[-1].isdigit() and len(value.split(decimal)[-1]) == 2, f"not two decimals: {value}")
        return int(Fraction(value.replace(group, "").replace(decimal, ".")) * 100)
    return parse


with tempfile.TemporaryDirectory() as work:
    os.chdir(work)
    db = os.path.join(work, "costs.dbfx")
    made = run([TOOL, "demo", db], "C.UTF-8")
    if made.returncode != 0:
        sys.exit("motrino-db demo failed: " + made.stderr.decode())
    con = sqlite3.connect(db)
    con.executescript("""
        INSERT INTO Vozilo_Osnovno (ID, Marka_Vozila, Tip_Vozila, Model_Vozila, Registracija, Sektor) VALUES
            (901, 'Alfa, Romeo', '159 "Ti"', 'Sportwagon; 2.0', '=1+2', 'Sales, North'),
            (902, 'Alfa, Romeo', '159 "Ti"', 'Zeta', '-ZG-9', '@fleet'),
            (903, 'Yugo', 'Koral', '', 'ZG-EMPTY', NULL);
        INSERT INTO Odrzavanje (IDVozilo, Datum_Servisa, Iznos) VALUES
            (901, '2025-01-01 00:00:00.000', -1234567), (901, '2025-12-31 23:59:59.999', 5),
            (901, '2024-12-31 23:59:59.999', 99990000), (902, NULL, 250000);
        INSERT INTO Popravci (IDVozilo, Datum_Servisa, Iznos) VALUES (901, '2025-06-01 10:00:00.000', 123456789);
        INSERT INTO Kilometri (IDVozilo, MjsGod, Ukupno, Lit, Trosak) VALUES
            (901, '01/25', 1234, 80.5, 123.45678), (901, 'Jan 25', 10, 1.0, 7.77777), (901, '12/25', -34, 0, -0.5);
        INSERT INTO Leasing (IDVozilo, Br_Rate, Cijena) VALUES (901, 1, 1);
    """)
    con.commit()
    con.close()

    periods = [(None, None), ("2025-01-01", "2025-12-31"), ("2024-12-31", "2025-01-01")]
    for env_locale, delimiter, decimal, group in [("C.UTF-8", ",", ".", ","), ("de_DE.UTF-8", ";", ",", ".")]:
        for first, last in periods:
            args = [TOOL, "costs", db] + (["--from", first, "--to", last] if first else [])
            done = run(args, env_locale)
            what = f"motrino-db costs {' '.join(args[3:])} ({env_locale})"
            if done.returncode != 0:
                failures.append(f"{what}: exit {done.returncode}: {done.stderr.decode()}")
                continue
            rows = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"), newline=""), delimiter=delimiter))
            want, order = expected(db, first, last)
            compare(rows, want, order, plain_amount, int, what)

        out = os.path.join(work, "window-" + env_locale + ".csv")
        done = run([WINDOW_EXPORT, db, out], env_locale)
        what = f"the window's export ({env_locale})"
        if done.returncode != 0:
            failures.append(f"{what}: exit {done.returncode}: {done.stderr.decode()}")
            continue
        with open(out, encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f, delimiter=delimiter))
        want, order = expected(db)
        compare(rows, want, order, locale_amount(decimal, group), lambda t: int(t.replace(group, "")), what)

    # Bad use is refused before anything is read; a missing file is not created.
    for args, code in [(["--from", "2025-13-01"], 2), (["--from", "2025-02-01", "--to", "2025-01-01"], 2),
                       (["--frm", "2025-01-01"], 2), (["missing.dbfx"], 1)]:
        done = run([TOOL, "costs"] + ([db] if args[0] != "missing.dbfx" else []) + args, "C.UTF-8")
        check(done.returncode == code and done.stdout == b"", f"motrino-db costs {args}: exit {done.returncode}, expected {code}")
    check(not os.path.exists("missing.dbfx"), "motrino-db costs created a missing file")

for f in failures:
    print("FAIL:", f)
print(f"{checked} CSV tables read back and compared with SQLite's sums; {len(failures)} differences")
sys.exit(1 if failures else 0)
