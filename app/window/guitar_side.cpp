// The guitar panel in this window: what the panel asks of the window (the
// theme grid, the sequence grid, the views, the panel's menu item and the
// guitar's voice) and the window's handlers of the track, each a call into
// the panel (guitar/window/guitar_panel.h).
#include <QAction>
#include <QCheckBox>
#include <QScrollBar>
#include <QGroupBox>
#include <QTimer>

#include "app/window/mainform.h"
#include "engine/transport.h"
#include "guitar/window/tab_chart.h"
#include "platform/ui/settings.h"
#include "platform/ui/string_grid.h"
#include "rhythm/window/editor_handlers.h"

GuitarPanel::WindowSide TMainForm::GuitarSide() {
  GuitarPanel::WindowSide side;
  side.english = [this] { return English; };
  side.dialogs = [this]() -> Dialogs& { return *dialogs; };
  side.logCopies = [this](const std::vector<std::string>& copied, const std::vector<std::string>& failures) {
    DataSetPane.LogCopiedFiles(copied, failures);
  };
  side.selectedTheme = [this] { return SGTemas->Row() - 1; };
  side.beforeOpenClose = [this](bool opening, int theme) {
    ResetMidiImport();
    if (!opening) HideEditBox();
    // The first compás of the theme: its formula becomes the one in use.
    if (Engine->PlayState == 0 && theme >= 0 && FormulaEd.ShownTema == theme &&
        editor_steps::ShownEntryCount(*this) > 0) {
      SGSaco->Select(1, 1);
      SGSacoSelectCell(1, 1);
    }
  };
  side.togglePanel = [this](bool open) {
    TogglePanel(PanelGuitarra, Guitarra1, false);
    Deck->SetGuitarOn(open);
  };
  side.afterOpenClose = [this](bool opened) {
    if (!opened) {
      GuitarCursorTimer->stop();
      return;
    }
    Chart1->LeftInverted = CBTab->isChecked();
    Chart2->LeftInverted = CBTab->isChecked();
    ShowGuitarBarLabel();
    SetGuitarScrollBar();
    RefrescaTG();
    RefrescaCG();
    ShowGuitarBeatLabel();
    PanelGuitarra->raise();
  };
  side.drawViews = [this] {
    RefrescaTG();
    RefrescaCG();
  };
  side.log = [this](const QString& line) { Log(line); };
  side.settings = [this]() -> SettingsIni& { return *SettingsIniFile; };
  side.volumeChanged = [this] { VolGChange(); };
  side.slidersLoading = [this] { return static_cast<bool>(Guards.TrackbarsLoading); };
  side.transferChord = [this](bool toTab) {
    PrepareChordTransfer(Editor);
    if (toTab)
      Pegar1Click();
    else
      Copiar1Click();
  };
  side.drawBarView = [this] { RefrescaCG(); };
  side.tabOrder = [this] { return CBTab->isChecked(); };
  side.beatAccented = [this](int beat) {
    return beat >= 1 && beat <= static_cast<int>(AccentBoxes.size()) &&
           AccentBoxes[static_cast<size_t>(beat - 1)]->isChecked();
  };
  side.playCompas = [this] { BotonPlayCompClick(); };
  side.showEditInViews = [this](const EditEffect& e) {
    if (e.barDisplay) {
      ShowGuitarBarLabel();
      SetGuitarScrollBar();
      if (Engine->PlayState == 1) Deck->SetCompas(Guitar->GuitarBar);
    }
    if (e.drawBeatView || e.beatDisplay) RefrescaTG();
    if (e.drawBarView || e.beatDisplay || e.barDisplay) RefrescaCG();
    if (e.beatDisplay) ShowGuitarBeatLabel();
  };
  side.afterMidiImport = [this](int theme) {
    // The sequence grid, the sequence in play and the compás counter show
    // the new repetitions at once.
    FillSequenceGrid(theme);
    if (Engine->PlayState == 0) {
      SGSaco->Select(1, 1);
      SGSacoSelectCell(1, 1);
    }
    ShowCompasCounter();
    ShowGuitarBarLabel();
    SetGuitarScrollBar();
    RefrescaTG();
    RefrescaCG();
    ShowGuitarBeatLabel();
    ShowEditBoxOnBeat();
    Cambios();
  };
  return side;
}

void TMainForm::Guitarra1Click() {
  if (Guitarra1->isChecked())
    CloseGuitarPanel();
  else
    OpenGuitarPanel();
}

void TMainForm::OpenGuitarPanel() { GuitarPane.Open(); }
void TMainForm::CloseGuitarPanel() { GuitarPane.Close(); }
void TMainForm::CarryGuitarTracks(const std::string& fromFolder, const std::string& toFolder) {
  GuitarPane.CarryTracks(fromFolder, toFolder);
}
void TMainForm::LimpiaTG() { ClearTiempoG(Guitar->CurrentTiempoG); }
void TMainForm::ShowGuitarModified() { GuitarPane.ShowModified(); }
void TMainForm::ShowMarkedBeats() { GuitarPane.ShowMarkedBeats(); }
void TMainForm::BGuardaGClick() { GuitarPane.SaveTrack(); }
void TMainForm::SpeedButton24Click() { GuitarPane.ImportMidi(); }
void TMainForm::ResetMidiImport() { GuitarPane.ResetMidiImport(); }

// The guitar's sound.
void TMainForm::PlayTiempoGClick() { GuitarPane.PlayBeat(); }
void TMainForm::PlayGuitarNote(int stringNumber, int semitones) { GuitarPane.PlayNote(stringNumber, semitones); }
void TMainForm::LoadGuitarBankNamed(const std::string& name) { GuitarPane.LoadBank(name); }
void TMainForm::CBGuitarrasChange() { GuitarPane.ChooseBank(); }
void TMainForm::PanGChange() { GuitarPane.PanChange(); }
void TMainForm::VolGChange() {
  if (Guards.TrackbarsLoading) return;
  LoadGuitarSliders();
}

// The beat and bar menu, the templates and a whole theme's track.
void TMainForm::CopiarTiempoGClick() { GuitarPane.CopyBeat(); }
void TMainForm::PegarTiempoGClick() { GuitarPane.PasteBeat(); }
void TMainForm::Insertartiempo1Click() { GuitarPane.InsertBeat(); }
void TMainForm::Vaciartiempo1Click() { GuitarPane.EmptyBeat(); }
void TMainForm::Elminartiempo1Click() { GuitarPane.DeleteBeat(); }
void TMainForm::CopiarCompasGClick() { GuitarPane.CopyBar(); }
void TMainForm::PegarCompasGClick() { GuitarPane.PasteBar(); }
void TMainForm::Insertarcompas1Click() { GuitarPane.InsertBar(); }
void TMainForm::Vaciarcompas1Click() { GuitarPane.EmptyBar(); }
void TMainForm::Eliminarcompas1Click() { GuitarPane.DeleteBar(); }
void TMainForm::RecPlantillaClick() { GuitarPane.SaveTemplate(); }
void TMainForm::AbrePlantillaClick() { GuitarPane.PasteTemplate(); }
void TMainForm::CopiarGuitarra1Click() { GuitarPane.CopyThemeTrack(SGTemas->Row()); }
void TMainForm::PegarGuitarra1Click() { GuitarPane.PasteThemeTrack(SGTemas->Row()); }

// The chord workshop.
void TMainForm::ShowChordRow(int row) { GuitarPane.ShowChordRow(row); }
void TMainForm::ShowChordGrid() { GuitarPane.ShowChordGrid(); }
void TMainForm::ShowFingerMarks() { GuitarPane.ShowFingerMarks(); }
void TMainForm::SGAcordesCambiaCell(int row) { GuitarPane.ChordCellChanged(row); }
void TMainForm::SGAcordesSetEditText(int col, int row, const QString& text) { GuitarPane.ChordCellEdited(col, row, text); }
void TMainForm::SGAcordesSelectCell(int col, int row) { GuitarPane.ChordCellSelected(col, row); }
void TMainForm::CBModoChange() { GuitarPane.ChordModeChosen(); }
void TMainForm::ChordLanguageChanged() { GuitarPane.ChordLanguageChanged(); }
void TMainForm::MGuitarraMouseDown(Qt::MouseButton button, int x, int y) { GuitarPane.ClickOnFretboard(button, x, y); }
void TMainForm::MGuitarraMouseMove(int x, int y) { GuitarPane.FretboardHover(x, y); }
void TMainForm::TBRetardoChange() { GuitarPane.StrumDelayChanged(); }
void TMainForm::TBFuerzaChange() { GuitarPane.ChordStrengthChanged(); }
void TMainForm::BInvertirClick() { GuitarPane.MirrorChord(); }
void TMainForm::BGuardaAcordeClick() { GuitarPane.SaveChord(); }
void TMainForm::CBAcordesSelect() { GuitarPane.ChordPicked(); }
void TMainForm::CBAcordesCambia() { GuitarPane.ListChordFiles(); }
void TMainForm::SpeedButton15Click() { GuitarPane.PasteChordIntoTab(); }
void TMainForm::SpeedButton16Click() { GuitarPane.CopyChordFromTab(); }
void TMainForm::RellenaAcordeClick() { GuitarPane.FillWithTheChord(); }

// The tablature's editor.
void TMainForm::EdFTrastePon() { GuitarPane.PlaceEditBox(); }
void TMainForm::ShowEditBoxOnBeat() { GuitarPane.ShowEditBoxOnBeat(); }
void TMainForm::HideEditBox() { GuitarPane.HideEditBox(); }
void TMainForm::Chart1MouseDown(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y) {
  GuitarPane.ClickOnTablature(button, shift, x, y);
}
void TMainForm::EdFTrasteKeyDown(int key, bool ctrl, bool alt) { GuitarPane.EditKeyDown(key, ctrl, alt); }
void TMainForm::EdFTrasteKeyUp(int key) { GuitarPane.EditKeyUp(key); }
void TMainForm::MiUDDivisionesClick(int, int newCount) { GuitarPane.ChangeDivisions(newCount); }
void TMainForm::SpeedButton19Click() { GuitarPane.StepDivisions(-1); }
void TMainForm::SpeedButton20Click() { GuitarPane.StepDivisions(+1); }
void TMainForm::Copiar1Click() { GuitarPane.CopyDivisionToChord(); }
void TMainForm::Pegar1Click() { GuitarPane.PasteChordToDivision(); }
void TMainForm::Vaciar1Click() { GuitarPane.EmptyTheDivision(); }
void TMainForm::Invertirretardo1Click() { GuitarPane.InvertDelays(); }
void TMainForm::Deshacer1Click() { GuitarPane.UndoDivisionEdit(); }

// The two views and moving between bars and beats.
void TMainForm::PlaceBeatMarker(float x) { GuitarPane.PlaceBeatMarker(x); }
void TMainForm::RefrescaTG() { GuitarPane.DrawBeatView(); }
void TMainForm::RefrescaCG() { GuitarPane.DrawBarView(); }
QString TMainForm::Chart1GetAxisLabel(const QString& text, int value) const {
  return GuitarPane.BeatAxisLabel(text, value);
}
QString TMainForm::Chart2GetAxisLabel(const QString& text, int value) const {
  return GuitarPane.BarAxisLabel(text, value);
}
void TMainForm::ShowGuitarBarLabel() { GuitarPane.ShowBarLabel(); }
void TMainForm::ShowGuitarBeatLabel() { GuitarPane.ShowBeatLabel(); }
void TMainForm::SetGuitarScrollBar() { GuitarPane.SetScrollBar(); }
void TMainForm::MiUDCompasClick() { GuitarPane.ShowBar(); }
void TMainForm::MiUDTiemposClick() { GuitarPane.ShowBeat(); }
void TMainForm::MiUDCejillaClick() { GuitarPane.ShowCapo(); }
void TMainForm::SpeedButton13Click() { GuitarPane.PreviousBar(); }
void TMainForm::SpeedButton14Click() { GuitarPane.NextBar(); }
void TMainForm::SpeedButton18Click() { GuitarPane.PreviousBeat(); }
void TMainForm::SpeedButton17Click() { GuitarPane.NextBeat(); }
void TMainForm::SpeedButton21Click() { GuitarPane.CapoUp(); }
void TMainForm::SpeedButton22Click() { GuitarPane.CapoDown(); }
void TMainForm::SpeedButton11Click() { GuitarPane.PlayFromBar(); }
void TMainForm::SBCompasScroll() { GuitarPane.ScrollToBar(); }
void TMainForm::CBTabClick() { GuitarPane.TabOrderChanged(); }
void TMainForm::Chart2ClickBackground(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y) {
  GuitarPane.ClickOnBarView(button, shift, x, y);
}
void TMainForm::Chart2ClickSeries(Qt::MouseButton button, Qt::MouseButtons shift, int x, int y) {
  GuitarPane.ClickOnBarView(button, shift, x, y);
}

// Following playback.
void TMainForm::OnGuitarBeat(const BeatCue& cue) { GuitarPane.FollowBeat(cue); }
void TMainForm::GuitarCursorTick() { GuitarPane.CursorTick(); }
void TMainForm::GuitarDivisionTick() { GuitarPane.DivisionTick(); }
void TMainForm::ShowPlayedDivision(int d) { GuitarPane.ShowPlayedDivision(d); }
void TMainForm::GuitarAfterStop() { GuitarPane.AfterStop(); }
// The charts' pointer moves and keys do nothing.
void TMainForm::Chart1MouseMove() {}
void TMainForm::Chart2KeyDown() {}
void TMainForm::Chart2KeyPress() {}
