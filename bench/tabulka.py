#!/usr/bin/env python3
"""One table of the benchmark results: each measure against the baseline of the same run.

Reads the JSON files Google Benchmark wrote (--benchmark_out) and prints a Markdown table.
Of repeated runs the fastest counts: the machine is shared, and only other work makes a
run slower, never faster.
"""
import json
import re
import sys


def nacti(soubory):
    behy = {}
    for soubor in soubory:
        with open(soubor, encoding="utf-8") as f:
            text = f.read()
        if not text.strip():
            continue  # a program none of whose benchmarks the filter picked writes nothing
        data = json.loads(text)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate" or b.get("error_occurred"):
                continue
            jmeno = re.sub(r"/(real_time|manual_time|iterations:\d+)", "", b.get("run_name", b["name"]))
            behy.setdefault(jmeno, []).append(b)
    return behy


def ms(b):
    jednotka = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
    return b["real_time"] * jednotka


class Tabulka:
    def __init__(self, behy):
        self.behy = behy
        self.radky = []
        self.chybi = []

    def beh(self, jmeno):
        return self.behy.get(jmeno)

    def cas(self, jmeno):
        b = self.beh(jmeno)
        return min(ms(x) for x in b) if b else None

    def citac(self, jmeno, citac, nejmensi=True):
        b = self.beh(jmeno)
        if not b or citac not in b[0]:
            return None
        hodnoty = [x[citac] for x in b]
        return min(hodnoty) if nejmensi else max(hodnoty)

    def radek(self, mereni, nase, zaklad, jednotka, cil_pomer=None, cil_abs=None, poznamka=""):
        if nase is None:
            self.chybi.append(mereni)
            return
        pomer = nase / zaklad if zaklad else None
        splneno = []
        if cil_pomer is not None and pomer is not None:
            splneno.append(pomer <= cil_pomer)
        if cil_abs is not None:
            splneno.append(nase <= cil_abs)
        cil = " and ".join(
            x for x in [f"<= {cil_pomer:g}x" if cil_pomer else "", f"<= {cil_abs:g} {jednotka}" if cil_abs else ""] if x
        )
        # Counts (connections) stay whole numbers; measures get one decimal below 100.
        fmt = lambda v: "-" if v is None else (
            f"{v:.0f}" if v >= 100 or float(v).is_integer() and not jednotka else f"{v:.1f}")
        self.radky.append([
            mereni,
            f"{fmt(nase)} {jednotka}",
            f"{fmt(zaklad)} {jednotka}" if zaklad is not None else "-",
            f"{pomer:.2f}x" if pomer is not None else "-",
            cil or "-",
            ("yes" if all(splneno) else "**no**") if splneno else "-",
            poznamka,
        ])

    def tiskni(self):
        hlavicka = ["measure", "ours", "baseline", "ratio", "target", "met", "baseline is"]
        print("| " + " | ".join(hlavicka) + " |")
        print("|" + "|".join("---" for _ in hlavicka) + "|")
        for r in self.radky:
            print("| " + " | ".join(r) + " |")
        if self.chybi:
            print("\nnot measured: " + ", ".join(self.chybi))


def main():
    t = Tabulka(nacti(sys.argv[1:]))
    # Catalogue sizes from whichever of their measures ran (a filtered run may have only some).
    velikosti = sorted({int(j.split("/")[1]) for j in t.behy
                        if j.startswith(("BM_Feed_NactiProdukty/", "BM_Filtr_Klavesy/", "BM_Filtr_ZakladSken/"))})
    for n in velikosti:
        mb = t.citac(f"BM_Feed_NactiProdukty/{n}", "soubor_MB")
        t.radek(f"feed load, {n:,} products ({mb:.0f} MB)" if mb else f"feed load, {n:,} products",
                t.cas(f"BM_Feed_NactiProdukty/{n}"), t.cas(f"BM_Feed_ZakladParse/{n}"), "ms", 1.5,
                poznamka="pugixml load_file of the same file")
    for n in velikosti:
        nase = t.citac(f"BM_Feed_Pamet/nacti_produkty/{n}", "spicka_MB")
        soubor = t.citac(f"BM_Feed_Pamet/nacti_produkty/{n}", "soubor_MB")
        if nase is not None and soubor:
            t.radek(f"peak memory of the load, {n:,} products", nase, soubor, "MB", 3.0,
                    poznamka="the file size (target is peak / file)")
            t.radek(f"memory kept after the load, {n:,} products",
                    t.citac(f"BM_Feed_Pamet/nacti_produkty/{n}", "ponechano_MB"), soubor, "MB",
                    poznamka="the file size")
            t.radek(f"peak memory of a bare parse, {n:,} products",
                    t.citac(f"BM_Feed_Pamet/zaklad_parse/{n}", "spicka_MB"), soubor, "MB",
                    poznamka="the file size")
    for n in velikosti:
        zaklad = t.citac(f"BM_Filtr_ZakladSken/{n}", "nejhorsi_klavesa_ms")
        zaklad_prumer = t.cas(f"BM_Filtr_ZakladSken/{n}")
        klaves = t.citac(f"BM_Filtr_ZakladSken/{n}", "klaves") or 1
        for pas, popis in [(0, "passport filter off"), (1, "passport filter on")]:
            jmeno = f"BM_Filtr_Klavesy/{n}/pas:{pas}"
            prumer = t.cas(jmeno)
            t.radek(f"filter keystroke, {n:,} products, {popis}: slowest key",
                    t.citac(jmeno, "nejhorsi_klavesa_ms"), zaklad, "ms", 2.0, 16.0,
                    poznamka="case-folded substring scan of the names")
            t.radek(f"filter keystroke, {n:,} products, {popis}: mean of 10 keys",
                    prumer / klaves if prumer else None, zaklad_prumer / klaves if zaklad_prumer else None,
                    "ms", 2.0, 16.0, poznamka="the same scan")
    zaklad = t.cas("BM_Objednavky_ZakladRazeni")
    for razeni, popis in [(1, "id"), (4, "name")]:
        t.radek(f"orders filter keystroke, sorted by {popis}: slowest key",
                t.citac(f"BM_Objednavky_Filtr/{razeni}", "nejhorsi_klavesa_ms"), zaklad, "ms", None, 16.0,
                poznamka="collator sort of the names alone")
    for razeni, popis in [(1, "id"), (4, "name"), (6, "city"), (10, "e-mail"), (8, "created")]:
        t.radek(f"orders re-sort by {popis} (caption click)", t.cas(f"BM_Objednavky_Razeni/{razeni}"), zaklad,
                "ms", None, 16.0, poznamka="the same")
    pasu = t.citac("BM_Pdf_Pasy", "pasu")
    t.radek(f"passports + layout + PDF, {pasu:.0f} rows" if pasu else "passports + layout + PDF",
            t.cas("BM_Pdf_Pasy"), t.cas("BM_Pdf_ZakladKresleni"), "ms", 1.5,
            poznamka="the same elements drawn straight on a QPdfWriter")
    t.radek("passport check of an order, 300 lines (once a paint of the items grid)",
            t.cas("BM_KontrolaPasuObjednavky"), t.cas("BM_SestavPasyObjednavky"), "ms", None, 16.0,
            poznamka="the order's passport list alone")
    nase, zaklad = "BM_Webareal_PrvniAktualizace/4", "BM_Webareal_ZakladPoJednomNovaSpojeni"
    pocet = t.citac(nase, "objednavek")
    t.radek(f"first Webareal order update, {pocet:.0f} orders, each answer after 20 ms" if pocet
            else "first Webareal order update", t.cas(nase), t.cas(zaklad), "ms", 0.3,
            poznamka="one request at a time, a new connection for each")
    t.radek("TCP connections opened by that update", t.citac(nase, "spojeni", nejmensi=False),
            t.citac(zaklad, "spojeni", nejmensi=False), "", None, 5, poznamka="the same")
    t.radek("longest stall of the window's event loop while it makes that update (a 10 ms timer)",
            t.cas("BM_Okno_ZastaveniPriStahovani"), t.cas("BM_Okno_ZastaveniNecinne"), "ms", None, 50.0,
            poznamka="the same timer in the idle window")
    for jmeno, b in sorted(t.behy.items()):
        if jmeno.startswith("BM_Start_HlavniOkno/") and not jmeno.endswith("/0"):
            n = int(jmeno.split("/")[1])
            t.radek(f"start-up to a shown main window, {n:,} products", t.cas(jmeno),
                    t.cas("BM_Start_HlavniOkno/0"), "ms", poznamka="the same window on an empty feed")
    t.tiskni()


if __name__ == "__main__":
    main()
