// The guitar panel's tablature editor: the click that places the editor
// box, its keys, the box and its information label, the division count
// buttons, and the division menu with its undo.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "engine/engine_state.h"
#include "guitar/render.h"
#include "guitar/window/edit_widgets.h"
#include "guitar/window/guitar_panel.h"
#include "guitar/window/tab_chart.h"

namespace {
// The left axis' value at pixel row y of the chart (the inverse of its drawing).
double LeftAxisAt(const TabChart& chart, int y) {
  const QRect plot = chart.Plot();
  const double low = chart.LeftMin - chart.LeftPad, span = chart.LeftMax - chart.LeftMin + 2 * chart.LeftPad;
  double f = plot.height() > 0 ? (y - plot.top()) / static_cast<double>(plot.height()) : 0;
  if (!chart.LeftInverted) f = 1 - f;
  return low + f * span;
}

double BottomAxisAt(const TabChart& chart, int x) {
  const QRect plot = chart.Plot();
  const double span = chart.BottomMax > 0 ? chart.BottomMax : 1;
  return plot.width() > 0 ? (x - plot.left()) * span / plot.width() : 0;
}
}  // namespace

EditContext GuitarPanel::EditingContext() {
  Chords.tab = side_.tabOrder();
  return EditContext{guitar_, Editor, Chords, sound_.Tuning, guitar_.Capo, engine_.PlayState != 0};
}

// --- the box ------------------------------------------------------------------------

void GuitarPanel::PlaceEditBox() {
  PlaceBox(guitar_.CurrentTiempoG, Editor, side_.tabOrder());
  EdFTraste->move(Editor.boxLeft, Editor.boxTop);
}

void GuitarPanel::ShowEditBoxOnBeat() {
  if (!Editor.boxVisible || !EdFTraste) return;
  const TiempoG& beat = guitar_.CurrentTiempoG;
  if (Editor.EditDivision >= DivisionCount(beat)) {
    HideEditBox();
    return;
  }
  PlaceEditBox();
  EdFTraste->setText(QString::fromStdString(BoxText(beat, Editor)));
  STCtrl->setText(QString::fromStdString(StatusText(beat, Editor, side_.english())));
}

void GuitarPanel::HideEditBox() {
  Editor.boxVisible = false;
  if (EdFTraste) EdFTraste->hide();
}

void GuitarPanel::ApplyEditEffect(const EditEffect& e) {
  GuitarState& g = guitar_;
  side_.showEditInViews(e);
  if (e.divisionCount) LGPartes->setText(QString::number(DivisionCount(g.CurrentTiempoG)));
  if (e.chordFromDivision) ShowChordGrid();
  ShowModified();

  EdFTraste->move(Editor.boxLeft, Editor.boxTop);
  EdFTraste->setVisible(Editor.boxVisible);
  if (Editor.boxVisible) EdFTraste->raise();
  Chart1->setToolTip(QString::fromStdString(Editor.hint));
  if (e.finish) {
    EdFTraste->setText(QString::fromStdString(BoxText(g.CurrentTiempoG, Editor)));
    // Below the box's top; above the box where the chart ends first.
    int top = Editor.boxTop + kStatusBelowBox;
    if (top + STCtrl->height() > Chart1->height()) top = Editor.boxTop - STCtrl->height();
    STCtrl->move(Editor.boxLeft, top);
    STCtrl->setText(QString::fromStdString(StatusText(g.CurrentTiempoG, Editor, side_.english())));
  }
  STCtrl->setVisible(Editor.ctrlInfoVisible);
  if (Editor.ctrlInfoVisible) STCtrl->raise();
  if (e.beatDisplay) PlayBeat();
  if (e.saveTrack) SaveTrack();
  if (e.focusBox && Editor.boxVisible) EdFTraste->setFocus();
}

// --- the click on the tablature ---------------------------------------------------------

void GuitarPanel::ClickOnTablature(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y) {
  if (guitar_.GuitarBars.empty()) return;
  EditContext c = EditingContext();
  const bool left = button == Qt::LeftButton || (shift & Qt::LeftButton);
  const EditEffect e = ClickTablature(c, left, x, y, BottomAxisAt(*Chart1, x), LeftAxisAt(*Chart1, y + 8));
  ApplyEditEffect(e);
  if (e.popup) PopupMenu7->popup(Chart1->mapToGlobal(QPoint(x, y)));
}

// --- keys ---------------------------------------------------------------------------------

void GuitarPanel::EditKeyDown(int key, bool ctrl, bool alt) {
  if (guitar_.GuitarBars.empty()) return;
  EditContext c = EditingContext();
  ApplyEditEffect(::EditKeyDown(c, key, ctrl, alt));
}

void GuitarPanel::EditKeyUp(int key) {
  ::EditKeyUp(Editor, key);
  STCtrl->setVisible(Editor.ctrlInfoVisible);
}

// --- division counts ----------------------------------------------------------------------

void GuitarPanel::ChangeDivisions(int newCount) {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  EditContext c = EditingContext();
  ApplyEditEffect(ChangeDivisionCount(c, newCount));
}

void GuitarPanel::StepDivisions(int step) {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  EditContext c = EditingContext();
  ApplyEditEffect(StepDivisionCount(c, step));
}

// --- the division menu ----------------------------------------------------------------------

void GuitarPanel::CopyDivisionToChord() {
  if (::CopyDivisionToChord(guitar_.CurrentTiempoG, Editor.SelectedDivision, Chords, sound_.Tuning,
                          guitar_.Capo))
    ShowChordGrid();
}

void GuitarPanel::PasteChordToDivision() {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  if (!::PasteChordToDivision(guitar_, DivisionUndo, Editor.SelectedDivision, Chords.ChordBuffer)) return;
  side_.drawViews();
  ShowModified();
}

void GuitarPanel::EmptyTheDivision() {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  if (!EmptyDivision(guitar_, DivisionUndo, Editor.SelectedDivision)) return;
  side_.drawViews();
  ShowModified();
}

void GuitarPanel::InvertDelays() {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  if (!InvertDivisionDelays(guitar_, DivisionUndo, Editor.SelectedDivision)) return;
  side_.drawViews();
  ShowModified();
}

void GuitarPanel::UndoDivisionEdit() {
  if (guitar_.GuitarBars.empty() || engine_.PlayState != 0) return;
  if (!UndoDivision(guitar_, DivisionUndo, Editor.SelectedDivision)) return;
  side_.drawViews();
}
