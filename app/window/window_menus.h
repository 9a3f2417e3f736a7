// The menus that both editions' main windows have alike: the menu bar with
// the data-set commands of "Archivo", and the pop-up menus of the formula
// grid, the theme grid and the pattern grid, their items named as the
// handlers and the language switch know them.
//
// The templates take either edition's main window; what they use of it is
// stated by the concepts FileMenuWindow, GridMenusWindow and ThemeMenuWindow
// below.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QString>
#include <concepts>

#include "platform/ui/string_grid.h"
#include "platform/ui/widgets.h"

// A window's member that an item is made into: a QAction* the builder sets.
template <class T>
concept MenuItemSlot = std::same_as<T, QAction*&>;

// What the "Archivo" menu's builders use of a window: its menu bar, the
// menu File they set and the items Original1, Nuevo1, Deshacertodo1,
// Abrir2, ImportarTEMA1, Guardar1 and Guardarcomo1.
template <class Form>
concept FileMenuWindow = requires(Form& f) {
  { f.menuBar() } -> std::convertible_to<QMenuBar*>;
  { f.File } -> std::same_as<QMenu*&>;
  { f.Original1 } -> MenuItemSlot;
  { f.Nuevo1 } -> MenuItemSlot;
  { f.Deshacertodo1 } -> MenuItemSlot;
  { f.Abrir2 } -> MenuItemSlot;
  { f.ImportarTEMA1 } -> MenuItemSlot;
  { f.Guardar1 } -> MenuItemSlot;
  { f.Guardarcomo1 } -> MenuItemSlot;
};

// What the grids' pop-up menus use of a window: the formula grid
// SGFormulas with the formula items, the pattern grid SGDatosFormula with
// the track and beat items.
template <class Form>
concept GridMenusWindow = requires(Form& f) {
  { f.SGFormulas } -> std::convertible_to<StringGrid*>;
  { f.SGDatosFormula } -> std::convertible_to<StringGrid*>;
  { f.Nuevafrmula1 } -> MenuItemSlot;
  { f.Copiarfrmula1 } -> MenuItemSlot;
  { f.Pegarfrmula1 } -> MenuItemSlot;
  { f.Limpiarfrmula1 } -> MenuItemSlot;
  { f.Borrarfrmula1 } -> MenuItemSlot;
  { f.Ordenarpornombre2 } -> MenuItemSlot;
  { f.Copiarpista1 } -> MenuItemSlot;
  { f.Pegarpista1 } -> MenuItemSlot;
  { f.Limpiarpista1 } -> MenuItemSlot;
  { f.Copiartiempo1 } -> MenuItemSlot;
  { f.Pegartiempo1 } -> MenuItemSlot;
  { f.Limpiartiempo1 } -> MenuItemSlot;
};

// What the theme grid's pop-up menu uses of a window: the theme grid
// SGTemas with the theme items (Normalizar1 only where the edition's menu
// has it).
template <class Form>
concept ThemeMenuWindow = requires(Form& f) {
  { f.SGTemas } -> std::convertible_to<StringGrid*>;
  { f.Nuevotema1 } -> MenuItemSlot;
  { f.Copiartema1 } -> MenuItemSlot;
  { f.Pegartema1 } -> MenuItemSlot;
  { f.Limpiartema1 } -> MenuItemSlot;
  { f.Borrartema1 } -> MenuItemSlot;
  { f.Ordenarpornombre1 } -> MenuItemSlot;
  { f.Normalizar1 } -> MenuItemSlot;
};

// The edition's differences in the theme grid's menu.
struct ThemeGridMenuRules {
  // "Nuevo tema" (Ctrl+N) a key of the grid, as the other items; otherwise
  // Ctrl+N is the window's.
  bool newThemeKeyOnGrid = false;
  // "Normalizar todo" (Ctrl+T, Normalizar1) before the sort.
  bool normaliseItem = false;
};

// The menu bar and its "Archivo" with the commands that open a set:
// "Original", "Nuevo", "Deshacer cambios", "Abrir", "Importar TEMAS". The
// edition's own imports follow, then AddSaveItems.
template <FileMenuWindow Form>
void BuildFileMenuOpenItems(Form& f) {
  QMenuBar* mb = f.menuBar();
  mb->setObjectName("MainMenu1");
  f.File = mb->addMenu("Archivo");
  f.File->setObjectName("File");
  AddMenuItem(f.File, f.Original1, "Original1", "Original");
  AddMenuItem(f.File, f.Nuevo1, "Nuevo1", "Nuevo");
  AddMenuItem(f.File, f.Deshacertodo1, "Deshacertodo1", "Deshacer cambios");
  AddMenuItem(f.File, f.Abrir2, "Abrir2", "Abrir");
  AddMenuItem(f.File, f.ImportarTEMA1, "ImportarTEMA1", "Importar TEMAS");
}

// "Guardar" (Ctrl+S, shown beside it) and "Guardar como", then a separator.
template <FileMenuWindow Form>
void AddSaveItems(Form& f) {
  AddMenuItem(f.File, f.Guardar1, "Guardar1", "Guardar");
  f.Guardar1->setShortcut(QKeySequence::Save);
  AddMenuItem(f.File, f.Guardarcomo1, "Guardarcomo1", "Guardar como");
  f.File->addSeparator();
}

// SGFormulas: new, copy, paste, clear and remove a formula, sort by names.
template <GridMenusWindow Form>
void BuildFormulaGridMenu(Form& f) {
  f.SGFormulas->setContextMenuPolicy(Qt::ActionsContextMenu);
  AddWidgetAction(f.SGFormulas, f.Nuevafrmula1, "Nuevafrmula1", QString::fromUtf8("Nueva fórmula"));
  AddWidgetAction(f.SGFormulas, f.Copiarfrmula1, "Copiarfrmula1", QString::fromUtf8("Copiar fórmula"));
  AddWidgetAction(f.SGFormulas, f.Pegarfrmula1, "Pegarfrmula1", QString::fromUtf8("Pegar fórmula"));
  AddWidgetAction(f.SGFormulas, f.Limpiarfrmula1, "Limpiarfrmula1", QString::fromUtf8("Limpiar fórmula"));
  AddWidgetAction(f.SGFormulas, f.Borrarfrmula1, "Borrarfrmula1", QString::fromUtf8("Borrar fórmula"));
  AddWidgetAction(f.SGFormulas, f.Ordenarpornombre2, "Ordenarpornombre2", "Ordenar por nombres");
}

// SGDatosFormula: copy, paste and clear a track, and the same for a beat.
template <GridMenusWindow Form>
void BuildPatternGridMenu(Form& f) {
  f.SGDatosFormula->setContextMenuPolicy(Qt::ActionsContextMenu);
  AddWidgetAction(f.SGDatosFormula, f.Copiarpista1, "Copiarpista1", "Copiar pista");
  AddWidgetAction(f.SGDatosFormula, f.Pegarpista1, "Pegarpista1", "Pegar pista");
  AddWidgetAction(f.SGDatosFormula, f.Limpiarpista1, "Limpiarpista1", "Limpiar pista");
  AddWidgetAction(f.SGDatosFormula, f.Copiartiempo1, "Copiartiempo1", "Copiar tiempo");
  AddWidgetAction(f.SGDatosFormula, f.Pegartiempo1, "Pegartiempo1", "Pegar tiempo");
  AddWidgetAction(f.SGDatosFormula, f.Limpiartiempo1, "Limpiartiempo1", "Limpiar tiempo");
}

// SGTemas: new, copy, paste, clear and remove a theme, (normalise every
// theme,) sort by names, each with its key on the grid.
template <ThemeMenuWindow Form>
void BuildThemeGridMenu(Form& f, ThemeGridMenuRules rules) {
  f.SGTemas->setContextMenuPolicy(Qt::ActionsContextMenu);
  AddWidgetAction(f.SGTemas, f.Nuevotema1, "Nuevotema1", "Nuevo tema");
  AddWidgetAction(f.SGTemas, f.Copiartema1, "Copiartema1", "Copiar tema");
  AddWidgetAction(f.SGTemas, f.Pegartema1, "Pegartema1", "Pegar tema");
  AddWidgetAction(f.SGTemas, f.Limpiartema1, "Limpiartema1", "Limpiar tema");
  AddWidgetAction(f.SGTemas, f.Borrartema1, "Borrartema1", "Borrar tema");
  if (rules.normaliseItem) {
    AddWidgetAction(f.SGTemas, f.Normalizar1, "Normalizar1", "Normalizar todo");
    f.Normalizar1->setShortcut(QKeySequence("Ctrl+T"));
    f.Normalizar1->setShortcutContext(Qt::WidgetShortcut);
  }
  AddWidgetAction(f.SGTemas, f.Ordenarpornombre1, "Ordenarpornombre1", "Ordenar por nombres");
  f.Nuevotema1->setShortcut(QKeySequence("Ctrl+N"));
  f.Copiartema1->setShortcut(QKeySequence("Ctrl+C"));
  f.Pegartema1->setShortcut(QKeySequence("Ctrl+P"));
  f.Limpiartema1->setShortcut(QKeySequence("Ctrl+L"));
  f.Borrartema1->setShortcut(QKeySequence("Ctrl+B"));
  f.Ordenarpornombre1->setShortcut(QKeySequence("Ctrl+O"));
  for (QAction* a : {f.Copiartema1, f.Pegartema1, f.Limpiartema1, f.Borrartema1, f.Ordenarpornombre1})
    a->setShortcutContext(Qt::WidgetShortcut);  // the theme grid's keys, not the window's
  if (rules.newThemeKeyOnGrid) f.Nuevotema1->setShortcutContext(Qt::WidgetShortcut);
}
