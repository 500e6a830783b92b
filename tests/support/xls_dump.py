# Prints what xlrd reads from a workbook, one line per fact; xlrd's own
# warnings land on the same output, so that a reader of it sees them.
import struct
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True, logfile=sys.stdout)
for sheet in book.sheets():
    print("sheet", sheet.name.encode("utf-8").hex())
sheet = book.sheet_by_index(0)
for column, info in sorted(sheet.colinfo_map.items()):
    print("width", column, info.width)
for row in range(sheet.nrows):
    for column in range(sheet.ncols):
        cell = sheet.cell(row, column)
        if cell.ctype == xlrd.XL_CELL_TEXT:
            print("text", row, column, cell.value.encode("utf-8").hex())
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            print("number", row, column, struct.pack("<d", cell.value).hex())
        elif cell.ctype != xlrd.XL_CELL_EMPTY:
            print("unexpected cell type", cell.ctype, "at", row, column)
