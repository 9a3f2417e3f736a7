#include "rhythm/window/rhythm_panes.h"

#include <QString>

RhythmPanes::RhythmPanes(RhythmTables& rhythm, const EngineState& engine, Transport& deck, DataSetState& dataSet,
                         FormulasRules formulasRules, ThemesRules themesRules)
    : FormulasPane(rhythm, engine, deck, dataSet, Editors, Editors, std::move(formulasRules), {}),
      ThemesPane(rhythm, engine, deck, dataSet, Editors, Editors, FormulasPane, std::move(themesRules), {}) {}

void RhythmPanes::SGFormulasSelectCell(int col, int row) {
  (void)col;
  FormulasPane.SelectRow(row);
}

void RhythmPanes::SGFormulasSetEditText(int col, int row, const QString& value) {
  FormulasPane.EditCell(col, row, value);
}

void RhythmPanes::SGFormulasDrawCell(QPainter* p, int col, int row, const QRect& rect) {
  FormulasPane.DrawNumberCell(p, col, row, rect);
}

void RhythmPanes::SGDatosFormulaSetEditText(int col, int row, const QString& value) {
  FormulasPane.EditPatternCell(col, row, value);
}

void RhythmPanes::SGSacoSelectCell(int col, int row) {
  (void)col;
  ThemesPane.SelectEntry(row);
}

void RhythmPanes::SGSacoSetEditText(int col, int row, const QString& value) { ThemesPane.EditEntry(col, row, value); }

void RhythmPanes::SGTemasSetEditText(int col, int row, const QString& value) { ThemesPane.EditCell(col, row, value); }
