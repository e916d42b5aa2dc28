"""The README's Python section as a reader follows it: its install line names the wheel, and each of
its pandas, Polars, DuckDB and Spark examples, at most five lines, runs as written in a new venv
with the wheel installed from a folder holding only it, and prints the answers
tavelnor-lookup gives its plates. The frames and engines come from this venv (a .pth file lends
them): the new venv's own site-packages, with the wheel in it, comes first."""
import os
import re
import shutil
import subprocess
import sysconfig

import pytest

from lookup_cli import read_json

SECTION = "## In Python: pandas, Polars, DuckDB, Spark"


def section() -> str:
    with open(os.environ["TAVELNOR_README"], encoding="utf-8") as f:
        text = f.read()
    start = text.index(SECTION)
    end = text.find("\n## ", start + len(SECTION))
    return text[start:end if end >= 0 else len(text)]


def blocks(language: str) -> list[str]:
    return re.findall(rf"^```{language}\n(.*?)^```$", section(), re.S | re.M)


EXAMPLES = {"pandas": "import pandas", "Polars": "import polars", "DuckDB": "import duckdb",
            "Spark": "from pyspark"}


def example(name: str) -> str:
    found = [b for b in blocks("python") if b.startswith(EXAMPLES[name])]
    assert len(found) == 1, f"{name}: {len(found)} examples"
    return found[0]


def test_the_install_line_installs_the_wheel_the_build_makes():
    (line,) = blocks("sh")
    assert "scripts/python.sh build-python && pip install build-python/dist/tavelnor-*.whl" in line


@pytest.fixture(scope="module")
def venv(tmp_path_factory) -> str:
    root = tmp_path_factory.mktemp("readme")
    folder = root / "wheels"
    folder.mkdir()
    (wheel,) = [f for f in os.listdir(os.environ["TAVELNOR_PYTHON_DIST"]) if f.endswith(".whl")]
    shutil.copy(os.path.join(os.environ["TAVELNOR_PYTHON_DIST"], wheel), folder)
    venv = str(root / "venv")
    subprocess.run(["/usr/bin/python3", "-m", "venv", venv], check=True)
    subprocess.run([f"{venv}/bin/python", "-m", "pip", "install", "--quiet", "--no-index", "--no-cache-dir",
                    "--find-links", str(folder), "tavelnor"], check=True)
    site = subprocess.run([f"{venv}/bin/python", "-c", "import sysconfig; print(sysconfig.get_paths()['purelib'])"],
                          capture_output=True, text=True, check=True).stdout.strip()
    with open(os.path.join(site, "frames.pth"), "w", encoding="utf-8") as f:
        f.write(sysconfig.get_paths()["purelib"] + "\n")
    return venv


def run(venv: str, code: str) -> subprocess.CompletedProcess:
    # As in an activated venv: its python3 first on PATH, which Spark's workers start.
    env = {**os.environ, "VIRTUAL_ENV": venv, "PATH": f"{venv}/bin:{os.environ['PATH']}"}
    env.pop("PYSPARK_PYTHON", None)
    return subprocess.run([f"{venv}/bin/python", "-c", code], capture_output=True, text=True, env=env, timeout=300)


def plates_of(code: str) -> list[str]:
    """The plates the example writes out, in Python's quotes or in SQL's."""
    quoted = re.findall(r'"([^"]+)"', code) + re.findall(r"'([^']+)'", code)
    return list(dict.fromkeys(q for q in quoted if re.match(r"^(WJ)?[\u4e00-\u9fff][A-Z0-9]", q)))


def answers_shown(name: str, code: str) -> list[str]:
    """What each example must show of each of its plates, as tavelnor-lookup --json answers it:
    the kind (or the problem where there is none) and the province's name; in DuckDB's counts the
    kind (NULL for none) and the province's abbreviation."""
    shown = []
    for a in read_json(plates_of(code)):
        if name == "DuckDB":
            shown += [a["kind"] or "NULL", a["province"]]
        else:
            shown += [a["kind"] or a["problem"], a["province_name"]]
    return shown


@pytest.mark.parametrize("name", EXAMPLES)
def test_each_example_runs_as_written_and_shows_the_answers(name, venv):
    code = example(name)
    assert len(code.strip().split("\n")) <= 5, code
    assert len(plates_of(code)) >= 3, code
    ran = run(venv, code)
    assert ran.returncode == 0, ran.stderr[-4000:]
    for answer in answers_shown(name, code):
        assert answer in ran.stdout, f"{answer} not in\n{ran.stdout}"
    where = run(venv, "import tavelnor; print(tavelnor.__file__)")
    assert where.stdout.startswith(venv), where.stdout


def test_the_duckdb_example_counts_its_plates_by_kind_and_province(venv):
    code = example("DuckDB")
    ran = run(venv, code)
    counts = {}
    for a in read_json(plates_of(code)):
        key = (a["kind"] or "NULL", a["province"])
        counts[key] = counts.get(key, 0) + 1
    rows = {tuple(cell.strip() for cell in line.strip("│").split("│")) for line in ran.stdout.splitlines()}
    for (kind, province), n in counts.items():
        assert (kind, province, str(n)) in rows, f"{kind} {province} {n} not in\n{ran.stdout}"
