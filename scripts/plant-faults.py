#!/usr/bin/env python3
"""Plants faults in a scratch copy of the sources, one at a time, and runs the
check that should notice each: a check is trusted once it has failed on the
fault it is for.  Run by hand (it builds test programs: allow an hour for all):

    scripts/plant-faults.py                 # every plant
    scripts/plant-faults.py --only listado  # the plants whose name holds the text
    scripts/plant-faults.py --list          # the plants, without running them

The copy is the committed HEAD (git archive) in a temporary folder, or in
--dir DIR, which is kept and reused (its build then only recompiles what a
plant touches).  Each plant replaces one exact snippet of one file; a snippet
that is no longer there once, word for word, is reported as stale, so a plant
cannot pass by missing its target.  Before the plants, each check is run on
the unplanted copy and must pass there.  Exit code 0 when every plant is
caught, 1 otherwise.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# name, file, snippet, planted text, test program, gtest filter
PLANTS = [
    dict(
        name="listado por nombre en orden de codigo (clientes y proveedores)",
        file="src/listings/masters/Listado_Fichero_Terceros.cpp",
        old="TablaTmp.SetIndexFieldNames(kOrdenCampos.value(p.Orden, kOrdenCampos[0]));",
        new="TablaTmp.SetIndexFieldNames(kOrdenCampos[0]);",
        target="test_cuadre",
        filter="CuadreListados.*",
    ),
    dict(
        name="pie del listado de un diario que no es la suma de su columna",
        file="src/listings/journals/Listado_Diario_Presupuestos_Informe.cpp",
        old='v.Set(QStringLiteral("TotImporte"), double(estado->Importe) / 100.0);',
        new='v.Set(QStringLiteral("TotImporte"), double(estado->Importe) / 100.0 + 0.01);',
        target="test_cuadre",
        filter="CuadreDiarios.*",
    ),
    dict(
        name="dialogo de acabado de un maestro quitado de la tabla del sondeo",
        file="tests/shell/FormasDelPrograma.h",
        old='        {"Fichero_Paneles_Edit_EditAcabado_Form",\n'
            '         Menu("Menu_Fic_Paneles"),\n'
            '         {{QStringLiteral("Fichero_Paneles_Form"), Boton("Button_Edit")},\n'
            '          {QStringLiteral("Fichero_Paneles_Edit_Form"), [](TForm& f) {\n'
            '               EditaOAnyade(f, "Grid", "Grid_Button_Edit", "Grid_Button_Add");\n'
            '           }}}},\n',
        new="",
        target="test_shell",
        filter="FormProbe.EveryFormOfTheProgramIsInTheTableOrSaysWhyNot",
    ),
]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def copy_sources(dest):
    os.makedirs(dest, exist_ok=True)
    archive = subprocess.Popen(["git", "-C", TOP, "archive", "HEAD"], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", dest], stdin=archive.stdout, check=True)
    archive.wait()


def build_env(src):
    env = dict(os.environ)
    env["CCACHE_BASEDIR"] = src
    env["CCACHE_SLOPPINESS"] = "pch_defines,time_macros,include_file_mtime,include_file_ctime"
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def build(src, target, env, jobs):
    b = os.path.join(src, "build")
    if not os.path.exists(os.path.join(b, "build.ninja")):
        r = run(["cmake", "-S", src, "-B", b, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                 "-DTALVEX_BUILD_BENCH=OFF"], env=env)
        if r.returncode:
            return False, r.stdout[-2000:]
    r = run(["cmake", "--build", b, "-j", str(jobs), "--target", target], env=env)
    return r.returncode == 0, r.stdout[-2000:]


def check(src, plant, env, timeout):
    exe = os.path.join(src, "build", "bin", plant["target"])
    try:
        r = run([exe, "--gtest_filter=" + plant["filter"]], env=env, cwd=os.path.join(src, "build"),
                timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "time limit"
    if "[==========] 0 tests" in r.stdout or "[==========]" not in r.stdout:
        return None, "no test ran"
    lines = [l for l in r.stdout.splitlines() if "Failure" in l or "FAILED" in l or "hallazgo" in l.lower()]
    return r.returncode == 0, " / ".join(lines[:3])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--only", default="")
    ap.add_argument("--dir", default="")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--timeout", type=int, default=1800)
    a = ap.parse_args()
    plants = [p for p in PLANTS if a.only.lower() in p["name"].lower()]
    if a.list:
        for p in plants:
            print(f'{p["name"]}: {p["file"]} -> {p["target"]} {p["filter"]}')
        return 0
    if not plants:
        print("plant-faults: no plant matches", file=sys.stderr)
        return 2
    src = a.dir or tempfile.mkdtemp(prefix="talvex-plant-")
    if not os.path.exists(os.path.join(src, "CMakeLists.txt")):
        copy_sources(src)
    env = build_env(src)

    # Every check must pass on the copy as committed, or a plant proves nothing.
    for key in sorted({(p["target"], p["filter"]) for p in plants}):
        ok, out = build(src, key[0], env, a.jobs)
        if not ok:
            print(f"{key[0]} does not build unplanted:\n{out}")
            return 1
        passed, why = check(src, dict(target=key[0], filter=key[1]), env, a.timeout)
        if passed is not True:
            print(f"{key[0]} {key[1]} fails unplanted ({why}): fix it first")
            return 1

    rows = []
    for p in plants:
        path = os.path.join(src, p["file"])
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if text.count(p["old"]) != 1:
            rows.append((p["name"], "STALE", "the snippet is not in the file once"))
            continue
        start = time.time()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace(p["old"], p["new"]))
        try:
            ok, out = build(src, p["target"], env, a.jobs)
            if not ok:
                rows.append((p["name"], "NO BUILD", out.strip().splitlines()[-1] if out.strip() else ""))
                continue
            passed, why = check(src, p, env, a.timeout)
            verdict = "caught" if passed is False else ("MISSED" if passed else "TIMEOUT")
            rows.append((p["name"], verdict, f"{time.time() - start:.0f} s; {why}"))
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    width = max(len(r[0]) for r in rows)
    for name, verdict, why in rows:
        print(f"{name:<{width}}  {verdict:<8}  {why[:160]}")
    caught = sum(1 for r in rows if r[1] == "caught")
    print(f"{caught} of {len(rows)} plants caught; the copy is in {src}")
    return 0 if caught == len(rows) else 1


if __name__ == "__main__":
    sys.exit(main())
