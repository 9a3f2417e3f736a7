// The Spanish/English switch of the main window.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QRegularExpression>
#include <cstdio>
#include <functional>
#include <set>

#include "app/window/about.h"
#include "app/window/language.h"
#include "expected_texts.h"
#include "gui_fixture.h"
#include "platform/ui/keyboard.h"
#include "language_check.h"

namespace {

QString IniValue(const char* key) {
  QSettings s("DRAV_PROF.ini", QSettings::IniFormat);
  return s.value(QString("METRONOMO/") + key).toString();
}

void SetIni(const char* key, const QString& value) {
  QSettings s("DRAV_PROF.ini", QSettings::IniFormat);
  s.setValue(QString("METRONOMO/") + key, value);
  s.sync();
}

QString RowName(const LanguageRow& r) { return QString("%1.%2").arg(r.component, r.property); }

// Every text of the grids outside the header row.
QStringList DataCells(StringGrid* g) {
  QStringList out;
  for (int r = 1; r < g->RowCount(); ++r)
    for (int c = 0; c < g->ColCount(); ++c) out << g->Cells(c, r);
  return out;
}

using LanguageTest = WindowTest;

}  // namespace

TEST(LanguageSetting, EnglishOnlyForEnglishOrInglesInAnyCase) {
  const struct {
    const char* value;
    bool english;
  } cases[] = {
      {"Ingles", true},   {"INGLES", true},   {"ingles", true},    {"English", true},  {"ENGLISH", true},
      {"english", true},  {"Inglés", false},  {"Español", false},  {"", false},        {"Ingles ", false},
      {" English", false}, {"Spanish", false}, {"Englisch", false}, {"Ingl", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageIsEnglish(QString::fromUtf8(c.value)), c.english) << c.value;
}

TEST(LanguageTable, RowsAreWellFormedAndUnique) {
  std::set<QString> seen;
  const std::set<QString> properties = {"caption", "hint", "label", "items", "fileName"};
  for (const LanguageRow& r : LanguageTable()) {
    EXPECT_TRUE(seen.insert(RowName(r)).second) << "twice: " << RowName(r).toStdString();
    const QString p = QString::fromLatin1(r.property);
    EXPECT_TRUE(properties.count(p) || QRegularExpression("^cell:\\d+,0$").match(p).hasMatch()) << r.property;
    EXPECT_FALSE(QString::fromUtf8(r.english).isEmpty()) << RowName(r).toStdString();
    EXPECT_FALSE(QString::fromUtf8(r.spanish).isEmpty()) << RowName(r).toStdString();
  }
}

TEST_F(LanguageTest, EveryRowNamesAComponentOfTheWindow) {
  Start();
  QStringList stillPending;
  for (const LanguageRow& r : LanguageTable()) {
    QObject* c = FindLanguageComponent(form.get(), r.component);
    if (r.pending) {
      // Once its component is built the row must lose the mark, so that a
      // later rename shows up here instead of being skipped.
      EXPECT_EQ(c, nullptr) << RowName(r).toStdString() << " is built now but still marked for " << r.pending;
      if (!c) stillPending << RowName(r);
      continue;
    }
    ASSERT_NE(c, nullptr) << "no component " << r.component;
    // One component of that name: a namesake would take the text instead.
    EXPECT_EQ(form->findChildren<QObject*>(c->objectName()).size(), 1) << r.component;
    // A component built since its row was marked must still take the text.
    EXPECT_TRUE(LanguagePropertyApplies(c, r.property))
        << RowName(r).toStdString() << " does not fit a " << c->metaObject()->className();
  }
  if (!stillPending.isEmpty())
    std::printf("[ pending  ] %lld language rows wait for their components: %s\n",
                static_cast<long long>(stillPending.size()), qPrintable(stillPending.join(' ')));
}

// What the window shows after each switch, against the texts written down
// apart from the switch's own table (tests/expected_texts.h); components the
// window does not have yet (the guitar's) are passed over.
TEST_F(LanguageTest, EnglishThenSpanishSetsEveryTextOfTheTable) {
  Start();
  auto rowOf = [](const ExpectedText& e) { return LanguageRow{e.component, e.property, e.english, e.spanish}; };
  form->Ingls1Click();
  int checked = 0;
  for (const ExpectedText& e : kExpectedTexts) {
    const LanguageRow r = rowOf(e);
    if (!FindLanguageComponent(form.get(), r.component)) continue;
    EXPECT_EQ(ReadLanguageRow(form.get(), r), QString::fromUtf8(r.english)) << RowName(r).toStdString();
    ++checked;
  }
  form->Espaol1Click();
  for (const ExpectedText& e : kExpectedTexts) {
    const LanguageRow r = rowOf(e);
    if (!FindLanguageComponent(form.get(), r.component)) continue;
    EXPECT_EQ(ReadLanguageRow(form.get(), r), QString::fromUtf8(r.spanish)) << RowName(r).toStdString();
  }
  EXPECT_GT(checked, 90);
  // What the user sees: the menu bar's titles and the panels' captions.
  QStringList titles;
  for (QAction* a : form->menuBar()->actions()) titles << WithoutMnemonic(a->text());
  EXPECT_EQ(titles, QStringList({"Archivo", "Ver", "Idiomas", "Ayuda"}));
  EXPECT_EQ(form->PanelFormulas->title(), QString::fromUtf8("   Fórmulas"));
  EXPECT_EQ(form->PanelMetronomo->title(), "   Velarto ");
  EXPECT_EQ(form->SGSaco->Cells(0, 0), QString::fromUtf8("Compás"));
}

TEST_F(LanguageTest, EnglishShowsInTheMenusPanelsAndGrids) {
  Start();
  form->Ingls1Click();
  QStringList titles;
  for (QAction* a : form->menuBar()->actions()) titles << WithoutMnemonic(a->text());
  EXPECT_EQ(titles, QStringList({"File", "View", "Languages", "Help"}));
  QStringList help;
  for (QAction* a : form->Ayuda1->actions()) help << WithoutMnemonic(a->text());
  EXPECT_EQ(help, QStringList({"DRAV_PROF", "Update DRAV_PROF", "About Velarto Quendrel"}));
  QStringList languages;
  for (QAction* a : form->Idiomas1->actions()) languages << WithoutMnemonic(a->text());
  EXPECT_EQ(languages, QStringList({"Spanish", "English"}));
  EXPECT_EQ(form->PanelTemas->title(), "   Songs ");
  EXPECT_EQ(form->PanelFormulas->title(), "   Formulas");
  EXPECT_EQ(WithoutMnemonic(form->Guardarcomo1->text()), "Save as ...");
  EXPECT_EQ(WithoutMnemonic(form->ImportarPELNv1->text()), "Import DRAVv1 file");
  EXPECT_EQ(form->SGFormulas->Cells(0, 0), "Number");
  EXPECT_EQ(form->SGSaco->Cells(5, 0), "IncT");
  EXPECT_EQ(form->SGDatosFormula->Cells(0, 0), QString::fromUtf8("Nº   L<- Pan ->R        Vol"));
  EXPECT_EQ(form->botonrec->toolTip(), "Save the present configuration");
  EXPECT_EQ(form->RadioButton2->text(), "Random");
}

TEST_F(LanguageTest, TextsOutsideTheTableKeepTheLayoutsWording) {
  Start();
  for (bool english : {true, false}) {
    english ? form->Ingls1Click() : form->Espaol1Click();
    EXPECT_EQ(WithoutMnemonic(form->Original1->text()), "Original");
    EXPECT_EQ(form->RadioButton1->text(), "Normal");
    EXPECT_EQ(form->StaticText6->text(), "X");
    EXPECT_EQ(form->SoloButtons[0]->text(), "S");
    EXPECT_EQ(form->Label21->text(), "Original");  // the set's name
  }
}

// The captions the layout once kept in Spanish in both languages follow the
// language in force, so that the window never shows two.
TEST_F(LanguageTest, OutputModeScoreSwitchAndSoundsCaptionFollowTheLanguage) {
  Start();
  const struct {
    QAbstractButton* button;
    const char* english;
    const char* spanish;
  } cases[] = {
      {form->Estereo, "Stereo", "Estéreo"},
      {form->Mono, "Mono", "Mono"},
      {form->LasNotas, "Score", "Partitura"},
  };
  for (bool english : {true, false, true}) {
    english ? form->Ingls1Click() : form->Espaol1Click();
    for (const auto& c : cases)
      EXPECT_EQ(c.button->text(), QString::fromUtf8(english ? c.english : c.spanish)) << c.spanish;
    EXPECT_EQ(form->PanelSonidos->title(), english ? "   Sounds " : "   Sonidos ");
    EXPECT_EQ(form->LabelFin->text(), english ? "End" : "Fin");
    EXPECT_EQ(form->CBMetro->itemText(0), english ? "Silence" : "Silencio");
    EXPECT_EQ(form->CBSonidos->itemText(0), english ? "Silence" : "Silencio");
  }
}

TEST_F(LanguageTest, EachSwitchWritesTheSettingTheFlagAndTheCheckMarks) {
  Start();
  const struct {
    bool english;
    const char* setting;
  } steps[] = {{true, "Ingles"}, {false, "Español"}, {false, "Español"}, {true, "Ingles"}, {true, "Ingles"}};
  for (const auto& s : steps) {
    // Through the menu items, as the user chooses them (also the one in force).
    (s.english ? form->Ingls1 : form->Espaol1)->trigger();
    EXPECT_EQ(IniValue("Idioma"), QString::fromUtf8(s.setting));
    EXPECT_EQ(form->English, s.english);
    EXPECT_EQ(form->Ingls1->isChecked(), s.english);
    EXPECT_EQ(form->Espaol1->isChecked(), !s.english);
    EXPECT_EQ(form->BUActualizar->property("url").toString(), QString::fromLatin1(kProductSiteUrl));
    EXPECT_EQ(form->ManualPC->property("fileName").toString(), "Manual DRAV_PROF.pdf");
    EXPECT_EQ(form->Tr("sí", "yes"), s.english ? "yes" : QString::fromUtf8("sí"));
  }
  EXPECT_EQ(IniValue("archivo"), "Original");
}

TEST_F(LanguageTest, SwitchLeavesGridContentsAndLogAlone) {
  Start();
  const QStringList formulas = DataCells(form->SGFormulas);
  const QStringList temas = DataCells(form->SGTemas);
  const QStringList entries = DataCells(form->SGSaco);
  form->Log("una línea");
  const QString log = form->Visor->toPlainText();
  const bool sounds = form->PanelSonidos->isVisible(), tracks = form->PanelPistas->isVisible();
  form->Ingls1Click();
  form->Espaol1Click();
  EXPECT_EQ(DataCells(form->SGFormulas), formulas);
  EXPECT_EQ(DataCells(form->SGTemas), temas);
  EXPECT_EQ(DataCells(form->SGSaco), entries);
  EXPECT_EQ(form->Visor->toPlainText(), log);
  EXPECT_EQ(form->PanelSonidos->isVisible(), sounds);
  EXPECT_EQ(form->PanelPistas->isVisible(), tracks);
  EXPECT_FALSE(form->Modified());
}

TEST_F(LanguageTest, CaptionNamesTheOpenSet) {
  Start();
  form->Nuevo1Click();
  ASSERT_EQ(form->DataSet.DataSetName, "Nuevo");
  form->setWindowTitle("x");
  form->Ingls1Click();
  EXPECT_EQ(form->windowTitle(), "Velarto Quendrel - Nuevo");
  form->setWindowTitle("x");
  form->Espaol1Click();
  EXPECT_EQ(form->windowTitle(), "Velarto Quendrel - Nuevo");
}

TEST_F(LanguageTest, StartUpSettingChoosesTheSwitch) {
  const struct {
    const char* stored;  // null: no key
    bool english;
  } cases[] = {{"Ingles", true}, {"INGLES", true}, {"English", true}, {"Inglés", false},
               {"Español", false}, {"cualquiera", false}, {nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(none)");
    {
      QSettings s("DRAV_PROF.ini", QSettings::IniFormat);
      s.clear();
      s.sync();
    }
    if (c.stored) SetIni("Idioma", QString::fromUtf8(c.stored));
    Start();
    form->SwitchLanguageFromSettings();
    EXPECT_EQ(form->English, c.english);
    EXPECT_EQ(form->Ingls1->isChecked(), c.english);
    EXPECT_EQ(WithoutMnemonic(form->File->title()), c.english ? "File" : "Archivo");
    EXPECT_EQ(IniValue("Idioma"), c.english ? QString("Ingles") : QString::fromUtf8("Español"));
    form.reset();
  }
}

TEST_F(LanguageTest, EachPanelsTextsLandInThatPanel) {
  Start();
  const struct {
    const char* panel;
    std::vector<const char*> components;
  } panels[] = {
      {"PanelMetronomo", {"Label13", "Label6", "SpeedButton10", "Label32", "Label33", "botonrec"}},
      {"PanelTemas", {"Label11", "RadioButton2", "menostema", "BotonPlayComp", "mastema", "LabeledEdit1",
                               "Partes", "Label46", "Label47", "BotonPoneAntes", "Label42", "Label43",
                               "BotonPoneDespues", "Label40", "Label41", "BotonQuita", "Label38", "Label39", "SGSaco"}},
      {"PanelFormulas", {"botonplay", "Label24", "RBTiempo", "RBAcento", "Edit3", "SGFormulas"}},
      {"PanelPistas", {"SGDatosFormula"}},
      {"PanelSonidos", {"Label16"}},
  };
  for (const auto& p : panels) {
    auto* panel = form->findChild<QWidget*>(p.panel);
    ASSERT_NE(panel, nullptr) << p.panel;
    for (const char* name : p.components) {
      auto* w = qobject_cast<QWidget*>(FindLanguageComponent(form.get(), name));
      ASSERT_NE(w, nullptr) << name;
      EXPECT_TRUE(panel->isAncestorOf(w)) << name << " is not in " << p.panel;
    }
  }
  // The attached labels of the search and parts boxes sit beside their box.
  form->Ingls1Click();
  const struct {
    QLineEdit* box;
    const char* text;
  } labelled[] = {{form->Edit3, "Find formula"}, {form->LabeledEdit1, "Find song"}, {form->Partes, "Times"}};
  for (const auto& l : labelled) {
    QLineEdit* box = l.box;
    QLabel* shown = nullptr;
    for (QLabel* label : box->parentWidget()->findChildren<QLabel*>())
      if (label->buddy() == box) shown = label;
    ASSERT_NE(shown, nullptr) << box->objectName().toStdString();
    EXPECT_EQ(shown->text(), l.text);
  }
}

// Qt's own texts under the program's: the standard buttons of a question and
// the file dialogs follow the language switch.
TEST_F(LanguageTest, QtsOwnButtonsAndFileDialogsSpeakTheChosenLanguage) {
  Start();
  auto texts = [&] {
    QMessageBox box(QMessageBox::Question, "DRAV_PROF", QString::fromUtf8("¿ Quiere guardar los cambios ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, form.get());
    QStringList out;
    for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
      out << box.button(b)->text().remove('&');
    std::unique_ptr<QFileDialog> open = MakeFileDialog(form.get(), FileDialogRequest{}, false);
    std::unique_ptr<QFileDialog> save = MakeFileDialog(form.get(), FileDialogRequest{}, true);
    EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
    auto accept = [](QFileDialog* d, QDialogButtonBox::StandardButton which) {
      auto* buttons = d->findChild<QDialogButtonBox*>();
      QPushButton* b = buttons ? buttons->button(which) : nullptr;
      return b ? b->text().remove('&') : QString("(none)");
    };
    out << accept(open.get(), QDialogButtonBox::Open) << accept(save.get(), QDialogButtonBox::Save);
    return out;
  };
  form->Espaol1->trigger();
  EXPECT_EQ(texts(), QStringList({QString::fromUtf8("Sí"), "No", "Cancelar", "Abrir", "Guardar"}));
  form->Ingls1->trigger();
  EXPECT_EQ(texts(), QStringList({"Yes", "No", "Cancel", "Open", "Save"}));
  form->Espaol1->trigger();
  EXPECT_EQ(texts().first(), QString::fromUtf8("Sí"));
}

namespace {

Vocabulary ProfessionalVocabulary() {
  Vocabulary v;
  v.AddTable(LanguageTable());
  v.AddPatterns(kRunTimeTexts);
  return v;
}

// Names the user gave: the guitar sets and the chords.
const std::set<QString> kPassOver = {"CBGuitarras", "CBAcordes"};

// Every panel open, so that every control can be seen.
void OpenEveryPanel(TMainForm& f) {
  for (QAction* a : f.Ver1->actions())
    if (a->isCheckable() && !a->isChecked()) a->trigger();
}

}  // namespace

// After each switch, both ways, in the states the common actions leave the
// window in, nothing the window shows is of the other language.
TEST_F(LanguageTest, NoTextOfTheOtherLanguageStaysAfterASwitch) {
  Start();
  OpenEveryPanel(*form);
  const Vocabulary v = ProfessionalVocabulary();
  for (const WindowState& s : CommonActionStates(*form)) {
    s.act();
    for (bool english : {true, false, true, false}) {
      SCOPED_TRACE(std::string(s.name) + (english ? ", English" : ", Spanish"));
      (english ? form->Ingls1 : form->Espaol1)->trigger();
      const QStringList wrong = OtherLanguageTexts(form.get(), v, english, kPassOver);
      EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
      KeepLanguagePicture(form.get(), QString("%1-%2").arg(s.name, english ? "en" : "es"));
    }
  }
}
