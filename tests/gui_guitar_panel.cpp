// The guitar panel on its own, without the main window: a workspace's
// guitar, a few widgets of its own and a window side that records what the
// panel asks of the window.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "app/workspace.h"
#include "guitar/gtr_file.h"
#include "guitar/track.h"
#include "guitar/window/guitar_panel.h"
#include "platform/ui/dialogs.h"
#include "temp_dir.h"

namespace {

class GuitarPanelAlone : public ::testing::Test {
 protected:
  // Theme 1 "Solea": one compás of 3 beats, of the set "Mio".
  void SetUp() override {
    RhythmTables& rt = *work.Rhythm;
    rt.Formulas[0].SetHeader(3, 0);
    Tema& t = rt.Temas[0];
    t.SetName("Solea");
    t.entryCount = 1;
    t.formulas[0] = 0;
    t.times[0] = 1;
    t.tempos[0] = 120;
    t.partsOrder = 0x80;
    rt.TemaCount = 1;
    work.DataSet.DataSetName = "Mio";

    GuitarPanel::WindowSide side;
    side.english = [this] { return english; };
    side.dialogs = [this]() -> Dialogs& { return dialogs; };
    side.logCopies = [this](const std::vector<std::string>& c, const std::vector<std::string>& f) {
      copied = c;
      failures = f;
    };
    side.selectedTheme = [] { return 0; };
    side.beforeOpenClose = [this](bool opening, int theme) {
      calls.push_back(std::string(opening ? "before open " : "before close ") + std::to_string(theme));
    };
    side.togglePanel = [this](bool open) { calls.push_back(open ? "shown" : "hidden"); };
    side.afterOpenClose = [this](bool opened) { calls.push_back(opened ? "after open" : "after close"); };
    side.drawViews = [this] { ++drawn; };
    panel = std::make_unique<GuitarPanel>(*work.Guitar, *work.GuitarAudio, *work.Deck, *work.Engine, *work.Rhythm,
                                          work.DataSet, side);
    panel->LFGuitarra = new QLabel(&host);
    panel->BGuardaG = new QPushButton(&host);
    panel->TapaRecG = new QLabel(&host);
    panel->TapaRellena = new QLabel(&host);
    panel->TapaRecPlantilla = new QLabel(&host);
  }
  GuitarState& G() { return *work.Guitar; }
  // A track of n empty beats in the file of set `set`.
  static void WriteTrack(const std::string& path, size_t n) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::vector<TiempoG> beats(n, EmptyTiempoG());
    std::string err;
    ASSERT_TRUE(WriteBeatFile(path, beats.data(), beats.size(), &err)) << err;
  }

  ScratchFolder dir;
  Workspace work;
  QWidget host;
  ScriptedDialogs dialogs;
  std::unique_ptr<GuitarPanel> panel;
  bool english = false;
  std::vector<std::string> calls, copied, failures;
  int drawn = 0;
};

}  // namespace

// Opening and closing run the window's part around the panel's own, in that
// order; a change draws both views and shows the save button; the close
// asks in the window's language and saves into the set's folder.
TEST_F(GuitarPanelAlone, OpensAndClosesThroughItsWindowSideAndAsksInTheWindowsLanguage) {
  const struct {
    bool english;
    const char* question;
  } cases[] = {{false, " ¿ Quiere guardar el tema de guitarra Solea.gtr"}, {true, "Save the guitar track Solea.gtr ?"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english ? "English" : "Spanish");
    english = c.english;
    calls.clear();
    dialogs.questions.clear();
    std::filesystem::remove("datos/Mio/Solea.gtr");
    panel->Open();
    EXPECT_EQ(calls, (std::vector<std::string>{"before open 0", "shown", "after open"}));
    EXPECT_EQ(panel->GuitarTema, 0);
    EXPECT_EQ(panel->LFGuitarra->text(), "Solea.gtr");
    EXPECT_EQ(panel->LFGuitarra->toolTip(), "datos/Mio/Solea.gtr");
    EXPECT_TRUE(panel->BGuardaG->isHidden());
    ASSERT_EQ(G().GuitarTrack.size(), 3u);

    const int before = drawn;
    panel->InsertBeat();
    EXPECT_EQ(drawn, before + 1);
    EXPECT_FALSE(panel->BGuardaG->isHidden());

    dialogs.answers = {kAnswerYes};
    panel->Close();
    EXPECT_EQ(calls, (std::vector<std::string>{"before open 0", "shown", "after open", "before close 0", "hidden",
                                               "after close"}));
    EXPECT_EQ(dialogs.questions, QStringList{QString::fromUtf8(c.question)});
    EXPECT_EQ(std::filesystem::file_size("datos/Mio/Solea.gtr"), 4u * 64u);
    EXPECT_EQ(panel->GuitarTema, -1);
  }
}

// The set takes a new name: its tracks are copied (one cannot be: the
// window's log hears of it), and the open track follows to the new folder.
TEST_F(GuitarPanelAlone, CarriedTracksAreToldAndTheOpenTrackFollowsTheSet) {
  WriteTrack("datos/Mio/Solea.gtr", 3);
  WriteTrack("datos/Mio/Bulerias.gtr", 2);
  std::filesystem::create_directories("datos/Otro/Bulerias.gtr/x");
  panel->Open();
  panel->InsertBeat();

  work.DataSet.DataSetName = "Otro";
  panel->CarryTracks("datos/Mio", "datos/Otro");
  EXPECT_EQ(copied, std::vector<std::string>{"datos/Mio/Solea.gtr"});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("datos/Otro/Bulerias.gtr"), std::string::npos) << failures[0];
  EXPECT_EQ(panel->GuitarSetName, "Otro");
  EXPECT_EQ(panel->LFGuitarra->toolTip(), "datos/Otro/Solea.gtr");

  dialogs.answers = {kAnswerYes};
  panel->Close();
  EXPECT_EQ(std::filesystem::file_size("datos/Otro/Solea.gtr"), 4u * 64u);
  EXPECT_EQ(std::filesystem::file_size("datos/Mio/Solea.gtr"), 3u * 64u);

  // A set whose folder the open track does not come from leaves it alone.
  panel->Open();
  copied.clear();
  std::filesystem::create_directories("datos/Tercero");
  work.DataSet.DataSetName = "Tercero";
  panel->CarryTracks("datos/Mio", "datos/Tercero");
  EXPECT_EQ(copied.size(), 2u);
  EXPECT_EQ(panel->GuitarSetName, "Otro");
  EXPECT_EQ(panel->LFGuitarra->toolTip(), "datos/Otro/Solea.gtr");
}
