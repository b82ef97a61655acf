/*
 * Keeps the one table of toolbar pictures and draws each picture on request as a label tile: its
 * label text, a colour chosen by its ink, and an outline or solid fill. Lookups scan the table by
 * name. toolbarImage turns a name that is not in the table into a critical log entry and an empty
 * icon.
 */
#include "editor/ToolbarImages.h"

#include "platform/labeltile.h"

#include <QtGlobal>
#include <array>

namespace vxa {
namespace {

enum class Ink { Plain, Bookmark };
enum class Fill { Solid, Outline };

// An entry that gives only a name and a label gets the defaults, Plain ink and Outline fill.
struct Picture {
  const char* name;
  const char* label;  // UTF-8
  Ink ink = Ink::Plain;
  Fill fill = Fill::Outline;
};

// The image list: each picture once, under the name commands give it.
constexpr Picture kPictures[] = {
    {"Back", "\u2190"},
    {"OpenFile", "O", Ink::Plain, Fill::Solid},
    {"NewFile", "N"},
    {"QuickOpen", "Q"},
    {"Save", "S", Ink::Plain, Fill::Solid},
    {"SaveAll", "SA", Ink::Plain, Fill::Solid},
    {"Undo", "\u21B6"},
    {"Redo", "\u21B7"},
    {"ToggleLineNumbers", "#"},
    {"SetBookmark", "B", Ink::Bookmark, Fill::Solid},
    {"ClearBookmarks", "B\u00D7", Ink::Bookmark},
    {"NextBookmark", "B\u2193", Ink::Bookmark},
    {"PreviousBookmark", "B\u2191", Ink::Bookmark},
    {"StayOnTop", "\u21A5"},
    {"ViewArchives", "A"},
    {"Cut", "\u2702"},
    {"Copy", "C"},
    {"Paste", "P"},
    {"Search", "F"},
    {"Replace", "R"},
    {"FileSearch", "FF"},
    {"Indent", "\u21E5"},
    {"UnIndent", "\u21E4"},
    {"CommentBlock", "//"},
    {"UnCommentBlock", "/\u00D7"},
    {"SyntaxCheck", "\u2713"},
    {"CompileABNF", "BNF"},
    {"JavaScript", "JS"},
    {"ShowXML", "XML"},
    {"FileHistory", "H"},
    {"Tailwick", "T"},
    {"PhraseServerUtility", "PSU"},
    {"RunFunction", "\u25B6"},
    {"Reload", "\u27F3"},
};

// Bookmark ink gets one colour; every other ink gets the second colour.
QColor colourOf(Ink ink) { return ink == Ink::Bookmark ? QColor(0x1F, 0x7F, 0xBF) : QColor(0x30, 0x50, 0x80); }

}  // namespace

std::optional<QIcon> findToolbarImage(const QString& name) {
  // The search is linear and case-sensitive, and the first entry with a matching name wins.
  // labelTile's last argument is true for an outlined tile.
  for (const Picture& p : kPictures)
    if (name == QLatin1String(p.name))
      return labelTile(QString::fromUtf8(p.label), colourOf(p.ink), p.fill == Fill::Outline);
  return std::nullopt;
}

QIcon toolbarImage(const QString& name) {
  if (std::optional<QIcon> image = findToolbarImage(name)) return *image;
  qCritical("The toolbar image list holds no picture named \"%s\"", qPrintable(name));
  return QIcon();
}

QStringList toolbarImageNames() {
  QStringList names;
  // The names are ASCII literals, so converting them as Latin-1 keeps them unchanged; the order is
  // the table's.
  for (const Picture& p : kPictures) names << QString::fromLatin1(p.name);
  return names;
}

}  // namespace vxa
