#!/usr/bin/env python3
"""Optional yardstick for report_bench: the R201 page drawn with ReportLab's
canvas from the same rows, so the engine's speed can be read as a ratio.

Not part of the product, its tests or its CI. When ReportLab is not installed
the script says so and exits with status 3; report_bench then skips it.

    r201_reportlab.py --rows N --json ROWS.json --out FILE.pdf

Prints "pages seconds peak-kB bytes", as report_bench --rows does.
"""
import argparse
import datetime
import json
import os
import resource
import sys
import time

try:
    from reportlab.lib.units import mm
    from reportlab.pdfgen import canvas
    from reportlab.pdfbase import pdfmetrics
    from reportlab.pdfbase.ttfonts import TTFont
    from reportlab.lib.utils import simpleSplit
except ImportError:
    print("ReportLab is not installed: yardstick skipped", file=sys.stderr)
    sys.exit(3)

FONT_DIRS = ["/usr/share/fonts/truetype/liberation", "/usr/share/fonts/truetype/liberation2"]


def register_fonts():
    """Liberation Sans embedded as subsets, as the engine embeds its fonts."""
    names = {"Sans": "LiberationSans-Regular.ttf", "Sans-Bold": "LiberationSans-Bold.ttf",
             "Sans-Italic": "LiberationSans-Italic.ttf", "Sans-BoldItalic": "LiberationSans-BoldItalic.ttf"}
    for name, file in names.items():
        for d in FONT_DIRS:
            if os.path.exists(os.path.join(d, file)):
                pdfmetrics.registerFont(TTFont(name, os.path.join(d, file)))
                break
        else:
            sys.exit("font %s not found" % file)


def peso(v):
    """#,##0.000 with Brazilian separators."""
    return "{:,.3f}".format(v).replace(",", "_").replace(".", ",").replace("_", ".")


def data(iso):
    return datetime.date.fromisoformat(iso[:10]).strftime("%d/%m/%Y")


PAGE_W, PAGE_H = 210.079 * mm, 297.127 * mm
MARGIN = 6.35 * mm
WIDTH = 197.379 * mm
COLUMNS = [  # heading, left mm, width mm, right-aligned
    ("Produto", 0.528, 12.700, False), ("Descrição", 14.284, 43.648, False), ("Id. Rastr.", 59.242, 11.654, False),
    ("SIF", 72.764, 7.679, False), ("Doc.", 80.769, 8.865, False), ("Origem", 87.810, 28.575, False),
    ("Produção", 120.156, 14.478, False), ("Recebido", 136.801, 13.758, True), ("Produzido", 152.672, 14.023, True),
    ("Expedido", 168.014, 13.229, True), ("A Produzir", 182.563, 14.288, True)]
WEIGHTS = [("RECEBIDO", 132.417, 18.056), ("PRODUZIDO", 152.672, 14.023), ("EXPEDIDO", 168.014, 13.229),
           ("APRODUZIR", 182.563, 14.288)]
CAPTIONS = [("Empresa:", "(1) FRIGORIFICO DEMONSTRACAO LTDA"), ("Período:", "01/01/2024 à 31/12/2024"),
            ("Data Base:", "31/12/2024"), ("Produto:", "<Todos>"), ("SIF:", "<Todos>"),
            ("Documento Origem:", "<Todos>"), ("Ordem Recebimento:", "< Todas >"),
            ("Incluir Subtotal por Produtos:", "Não")]


class Page:
    def __init__(self, c):
        self.c = c
        self.number = 0
        self.y = 0

    def x(self, left_mm):
        return MARGIN + left_mm * mm

    def top(self, y_mm_from_top, size):
        """Baseline for text whose box starts y mm below the page's top margin."""
        return PAGE_H - MARGIN - y_mm_from_top * mm - size * 0.905

    def header(self):
        c = self.c
        self.number += 1
        c.setFont("Sans-Bold", 16)
        c.drawString(self.x(103.717), self.top(8.483, 16), "Rastreabilidade - Saldo a Produzir")
        c.setLineWidth(0.75)
        c.line(self.x(0), PAGE_H - MARGIN - 15.344 * mm, self.x(0) + WIDTH, PAGE_H - MARGIN - 15.344 * mm)
        for i, (title, value) in enumerate(CAPTIONS):
            top = 15.886 + i * 3.4
            c.setFont("Sans-Italic", 7)
            c.drawRightString(self.x(34.85), self.top(top, 7), title)
            c.drawString(self.x(35.64), self.top(top, 7), value)
        c.rect(self.x(58.208), PAGE_H - MARGIN - (41.984 + 6.872) * mm, 93.663 * mm, 6.872 * mm)
        c.setFont("Sans-BoldItalic", 7)
        c.drawCentredString(self.x(58.208 + 93.663 / 2), self.top(42.564, 7), "Ordem Recebimento")
        for y in (45.584, 48.684):
            c.line(self.x(0), PAGE_H - MARGIN - y * mm, self.x(0) + WIDTH, PAGE_H - MARGIN - y * mm)
        c.setFont("Sans-Bold", 7)
        for title, left, width, right in COLUMNS:
            if right:
                c.drawRightString(self.x(left + width), self.top(45.95, 7), title)
            else:
                c.drawString(self.x(left), self.top(45.95, 7), title)
        self.y = 49.213

    def footer(self):
        c = self.c
        y = 297.127 - 2 * 6.35 - 4.763
        c.line(self.x(0), PAGE_H - MARGIN - y * mm, self.x(0) + WIDTH, PAGE_H - MARGIN - y * mm)
        c.setFont("Sans", 9)
        c.drawString(self.x(0), self.top(y + 0.6, 9), "VELTRANO Software")
        c.drawString(self.x(71.129), self.top(y + 0.6, 9), "Usuário: bench")
        c.setFont("Sans", 10)
        c.drawString(self.x(113.409), self.top(y + 0.4, 10), "Emissão:")
        c.drawString(self.x(129.911), self.top(y + 0.4, 10), datetime.datetime.now().strftime("%d/%m/%Y %H:%M"))
        c.drawString(self.x(186.427), self.top(y + 0.4, 10), "Pag.:")
        c.drawString(self.x(194.989), self.top(y + 0.4, 10), str(self.number))
        c.showPage()

    def room(self, height_mm):
        if self.y + height_mm > 297.127 - 2 * 6.35 - 4.763:
            self.footer()
            self.header()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rows", type=int, required=True)
    ap.add_argument("--json", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    with open(args.json, encoding="utf-8") as f:
        sample = json.load(f)

    start = time.perf_counter()
    register_fonts()
    c = canvas.Canvas(args.out, pagesize=(PAGE_W, PAGE_H))
    p = Page(c)
    p.header()
    previous_product = previous_description = None
    totals = {w[0]: 0.0 for w in WEIGHTS}
    for i in range(args.rows):
        row = sample[i % len(sample)]
        product = row["CODIGO_PRODUTO"]
        new_product = product != previous_product
        if new_product:
            p.room(0.265)
            c.line(p.x(0), PAGE_H - MARGIN - p.y * mm, p.x(0) + WIDTH, PAGE_H - MARGIN - p.y * mm)
            p.y += 0.265
        description = row["DESCRICAO"] or ""
        show_description = new_product or description != previous_description
        lines = simpleSplit(description, "Sans", 6, 43.648 * mm) if show_description else []
        origin = simpleSplit(row["CERTIFICADO_SANITARIO"] or "", "Sans", 6, 28.575 * mm)
        height = max(3.175, 0.3 + 2.4 * max(len(lines), len(origin), 1))  # a memo grows its line
        p.room(height)
        c.setFont("Sans", 6)
        base = p.top(p.y + 0.3, 6)
        if new_product:
            c.drawString(p.x(0.528), base, str(product))
        for n, line in enumerate(lines):
            c.drawString(p.x(14.284), base - n * 2.4 * mm, line)
        c.drawString(p.x(59.242), base, str(row["ID_RECEPCAO_ITEM_RASTREADO"]))
        c.drawString(p.x(72.764), base, str(row["SIF"]))
        c.drawString(p.x(80.769), base, row["TIPO_CERTIFICADO"] or "")
        for n, line in enumerate(origin):
            c.drawString(p.x(89.930), base - n * 2.4 * mm, line)
        c.drawString(p.x(120.156), base, data(row["DATA_PRODUCAO"]))
        for field, left, width in WEIGHTS:
            c.drawRightString(p.x(left + width), base, peso(row[field]))
            totals[field] += row[field]
        p.y += height
        previous_product, previous_description = product, description
    p.room(4.498)
    c.setFont("Sans-Bold", 7)
    c.drawString(p.x(0.528), p.top(p.y + 0.7, 7), "TOTAL")
    for field, left, width in WEIGHTS:
        c.drawRightString(p.x(left + width), p.top(p.y + 0.7, 7), peso(totals[field]))
    p.footer()
    c.save()
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("%d %.3f %d %d" % (p.number, seconds, peak, os.path.getsize(args.out)))


if __name__ == "__main__":
    main()
