/*
 * Turns the text of a level into LevelData, stopping at the first error with a file, line and
 * column message. ParseLevel reads line by line, sending words to the camera or entity parser and
 * storing map rows untouched. When the text ends, Finish squares the map and turns its letters
 * into entities, Links checks references between entities, and CheckPairs counts heroes and doors.
 * That order matters, since links and pairs may involve entities that come from the map. The steps
 * share one Parser, whose lineNo decides which line an error names.
 */
#include "game/levels/level_file.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "game/levels/entity_kinds.hpp"

namespace ef {
namespace {

const char* const kIdCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";

// The most cells an entity spans either way.
constexpr int kMaxEntitySize = 256;

// Tiles: rock, two slopes, water, fire and poison pools, snow, frozen water.
const std::string kTileGlyphs = "#/\\~^!si";

// An empty id asks Finish to make one from the cell, so the glyph may appear many times; a fixed
// id limits it to one. An empty key means the entity gets no property.
struct GlyphEntity {
  char glyph;
  const char* kind;
  const char* id;
  const char* key;
  const char* value;
};

// Single-cell things that a map may place directly.
const GlyphEntity kGlyphEntities[] = {
    {'F', "spawn", "spawn_fire", "element", "fire"},
    {'I', "spawn", "spawn_ice", "element", "ice"},
    {'D', "door", "door_fire", "element", "fire"},
    {'E', "door", "door_ice", "element", "ice"},
    {'r', "diamond", "", "color", "red"},
    {'b', "diamond", "", "color", "blue"},
    {'w', "diamond", "", "color", "white"},
    {'X', "box", "", "", ""},
};

// Holds references to the caller's file name and error string, so it must not outlive them.
// Whoever calls Fail has to set lineNo first if the problem lies on another line than the current
// one.
struct Parser {
  const std::string& file;
  std::string& error;
  LevelData level;
  int lineNo = 0;

  // Returns false so that a parsing step can report and leave in one statement.
  bool Fail(int column, const std::string& message) {
    error = file + ":" + std::to_string(lineNo) + ":" + std::to_string(column) + ": " + message;
    return false;
  }
  // Leaves out untouched when the text is no number or lies beyond the coordinate limit in either
  // direction.
  bool Number(const std::string& text, float& out) {
    auto number = ParseLevelNumber(text);
    if (!number || std::fabs(*number) > kLevelCoordinateLimit) return false;
    out = *number;
    return true;
  }
  bool Camera(const std::vector<std::pair<std::string, int>>& words);
  bool Entity(const std::vector<std::pair<std::string, int>>& words);
  bool Links();
  bool MapRow(const std::string& line);
  bool Finish();
};

// Pairs each word with its column, counted from 1: "door d1 x=3" gives door at 1, d1 at 6 and x=3
// at 9. A "#" starts a comment at the beginning of a word but is an ordinary character inside one.
std::vector<std::pair<std::string, int>> Words(const std::string& line) {
  std::vector<std::pair<std::string, int>> words;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    words.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
  }
  return words;
}

// Splits at the first "=", so a value may itself contain one. An empty key or an empty value is
// refused.
bool SplitKeyValue(const std::string& word, std::string& key, std::string& value) {
  auto eq = word.find('=');
  if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) return false;
  key = word.substr(0, eq);
  value = word.substr(eq + 1);
  return true;
}

// Keys that are not given keep their LevelCamera values, and a repeated key overwrites the earlier
// one.
bool Parser::Camera(const std::vector<std::pair<std::string, int>>& words) {
  std::set<std::string> seen;
  for (size_t i = 1; i < words.size(); ++i) {
    std::string key, value;
    float number = 0;
    if (!SplitKeyValue(words[i].first, key, value)) return Fail(words[i].second, "expected key=value");
    if (!Number(value, number)) return Fail(words[i].second, "\"" + value + "\" is not a number");
    if (key == "lowX")
      level.camera.lowX = number;
    else if (key == "highX")
      level.camera.highX = number;
    else if (key == "lowY")
      level.camera.lowY = number;
    else if (key == "highY")
      level.camera.highY = number;
    else if (key == "smoothing")
      level.camera.smoothing = number;
    else
      return Fail(words[i].second, "unknown camera key \"" + key + "\"");
    seen.insert(key);
  }
  if (!seen.count("lowX") || !seen.count("highX"))
    return Fail(words[0].second, "camera needs lowX and highX");
  // Equal bounds pass, which pins the camera on that axis.
  if (level.camera.lowX > level.camera.highX || level.camera.lowY > level.camera.highY)
    return Fail(words[0].second, "camera bounds are the wrong way round");
  return true;
}

// The entity is added at the very end, so a line that fails leaves nothing behind in the level.
bool Parser::Entity(const std::vector<std::pair<std::string, int>>& words) {
  const EntityKind* kind = FindEntityKind(words[0].first);
  if (!kind) return Fail(words[0].second, "unknown entity kind \"" + words[0].first + "\"");
  // A second word with "=" in it is already a property, which means the id was left out.
  if (words.size() < 2 || words[1].first.find('=') != std::string::npos)
    return Fail(words[0].second, words[0].first + " needs an id");
  LevelEntity e;
  e.kind = words[0].first;
  e.id = words[1].first;
  e.line = lineNo;
  e.column = words[0].second;
  // Ids become object names and paths, so they stay plain.
  if (e.id.find_first_not_of(kIdCharacters) != std::string::npos)
    return Fail(words[1].second, "an id is made of letters, digits, \"_\" and \"-\"");
  if (level.Find(e.id)) return Fail(words[1].second, "id \"" + e.id + "\" is used twice");
  for (size_t i = 2; i < words.size(); ++i) {
    std::string key, value;
    if (!SplitKeyValue(words[i].first, key, value)) return Fail(words[i].second, "expected key=value");
    bool numeric = key == "x" || key == "y" || key == "w" || key == "h";
    auto rule = kind->keys.find(key);
    if (!numeric && rule == kind->keys.end())
      return Fail(words[i].second, e.kind + " has no key \"" + key + "\"");
    // Numeric keys are noted in propColumns too, so a repeated x is caught like a repeated
    // property.
    if (e.propColumns.count(key)) return Fail(words[i].second, "\"" + key + "\" is given twice");
    e.propColumns[key] = words[i].second;
    float number = 0;
    if (numeric && !Number(value, number)) return Fail(words[i].second, "\"" + value + "\" is not a number");
    if ((key == "w" || key == "h") && !(number > 0 && number <= kMaxEntitySize))
      return Fail(words[i].second,
                  key + " must be more than 0 and at most " + std::to_string(kMaxEntitySize));
    // Judges the value by itself; whether a link has a proper target waits for Links, when the
    // entities are all known.
    if (!numeric)
      if (auto why = CheckValue(rule->second, value); !why.empty())
        return Fail(words[i].second, key + "=" + value + ": " + why);
    if (key == "x")
      e.position.x = number;
    else if (key == "y")
      e.position.y = number;
    else if (key == "w")
      e.size.x = number;
    else if (key == "h")
      e.size.y = number;
    else
      e.props[key] = value;
  }
  // The position has no usable default, so both coordinates must be written; w and h may be left
  // out and keep the size LevelEntity starts with.
  for (const char* needed : {"x", "y"})
    if (words.end() == std::find_if(words.begin(), words.end(), [&](const auto& w) {
          return w.first.rfind(std::string(needed) + "=", 0) == 0;
        }))
      return Fail(words[0].second, e.kind + " " + e.id + " needs " + needed + "=");
  level.entities.push_back(std::move(e));
  return true;
}

// Links may name entities written further down, so they are checked at the end.
bool Parser::Links() {
  for (const auto& e : level.entities) {
    // Entities placed by map glyphs never went through Entity, so their kind is looked up without
    // assuming that it is registered.
    const EntityKind* kind = FindEntityKind(e.kind);
    if (!kind) continue;
    for (const auto& [key, rule] : kind->keys) {
      auto value = e.props.find(key);
      if (value == e.props.end()) continue;
      if (auto why = CheckLink(rule, value->second, level); !why.empty()) {
        // Parsing has long passed this entity, so the error is pointed back at its own line.
        lineNo = e.line;
        auto column = e.propColumns.find(key);
        return Fail(column == e.propColumns.end() ? e.column : column->second,
                    key + "=" + value->second + ": " + why);
      }
    }
  }
  return true;
}

// Rows skip Words because "#" is rock here and spaces are cells.
bool Parser::MapRow(const std::string& line) {
  level.rows.push_back(line);
  return true;
}

// Expects lineNo to hold the map's first line and changes it while scanning, so the caller must
// set it before and restore it after.
bool Parser::Finish() {
  level.height = static_cast<int>(level.rows.size());
  for (const auto& row : level.rows) level.width = std::max(level.width, static_cast<int>(row.size()));
  if (level.height == 0) return Fail(1, "the level has no map");
  // Short rows are filled with empty cells on the right, which lets the code index any column
  // below width in any row.
  for (auto& row : level.rows) row.resize(level.width, '.');
  int mapFirstLine = lineNo;  // set by the caller to the map's first line
  for (int r = 0; r < level.height; ++r) {
    for (int c = 0; c < level.width; ++c) {
      char g = level.rows[r][c];
      lineNo = mapFirstLine + r;
      if (g == '.' || g == ' ' || kTileGlyphs.find(g) != std::string::npos) continue;
      const GlyphEntity* ge = nullptr;
      for (const auto& candidate : kGlyphEntities)
        if (candidate.glyph == g) ge = &candidate;
      if (!ge) return Fail(c + 1, std::string("unknown map glyph '") + g + "'");
      LevelEntity e;
      e.kind = ge->kind;
      // Rows are stored from the top but coordinates count from the bottom. In a map 10 rows high,
      // an "r" at c = 4, r = 2 becomes diamond_4_7 at position (4.5, 7.5).
      e.id = *ge->id ? ge->id : e.kind + "_" + std::to_string(c) + "_" + std::to_string(level.height - 1 - r);
      // A glyph with a fixed id clashes on its second use; an id already taken in the entities
      // section clashes here as well.
      if (level.Find(e.id)) return Fail(c + 1, "a second '" + std::string(1, g) + "' in the map");
      e.position = {c + 0.5f, level.height - 1 - r + 0.5f};
      if (*ge->key) e.props[ge->key] = ge->value;
      e.line = lineNo;
      e.column = c + 1;
      // The cell turns into air once its entity is made, so later tile lookups find nothing solid
      // there.
      level.rows[r][c] = '.';
      level.entities.push_back(std::move(e));
    }
  }
  return true;
}

// Both heroes and both doors, once each.
bool CheckPairs(const LevelData& level, const std::string& file, std::string& error) {
  struct Need {
    const char* kind;
    const char* element;
    const char* what;
  } needs[] = {{"spawn", "fire", "fire hero (F)"},
               {"spawn", "ice", "ice hero (I)"},
               {"door", "fire", "fire door (D)"},
               {"door", "ice", "ice door (E)"}};
  for (const auto& need : needs) {
    std::vector<const LevelEntity*> found;
    for (const auto& e : level.entities)
      if (e.kind == need.kind && e.Prop("element") == need.element) found.push_back(&e);
    if (found.empty()) {
      error = file + ": the level has no " + need.what;
      return false;
    }
    if (found.size() > 1) {
      // Entities from the entities section come before those of the map, so when both supply the
      // same hero the map's one is reported.
      error = file + ":" + std::to_string(found[1]->line) + ":" + std::to_string(found[1]->column) +
              ": a second " + need.what;
      return false;
    }
  }
  // The pair count passes over unknown elements: a third door with element=water would match no
  // need above, and is refused here.
  for (const auto& e : level.entities) {
    std::string element = e.Prop("element"), color = e.Prop("color");
    bool badElement = (e.kind == "spawn" || e.kind == "door") && element != "fire" && element != "ice";
    bool badColor = e.kind == "diamond" && color != "red" && color != "blue" && color != "white";
    if (badElement || badColor) {
      error = file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.kind + " " +
              e.id + (badElement ? " needs element=fire or element=ice" : " needs color=red, blue or white");
      return false;
    }
  }
  return true;
}

}  // namespace

std::string LevelEntity::Prop(const std::string& key, const std::string& fallback) const {
  auto it = props.find(key);
  return it == props.end() ? fallback : it->second;
}

// Row 0 is the bottom one: with a height of 10 it reads rows[9]. Cells outside the map read as a
// space, so neighbour lookups at the border need no checks and find no solid ground.
char LevelData::Tile(int column, int rowFromBottom) const {
  int r = height - 1 - rowFromBottom;
  if (column < 0 || column >= width || r < 0 || r >= height) return ' ';
  return rows[r][column];
}

// The pointer refers into the entities vector and is no longer valid once an entity is added.
const LevelEntity* LevelData::Find(const std::string& id) const {
  for (const auto& e : entities)
    if (e.id == id) return &e;
  return nullptr;
}

std::vector<const LevelEntity*> LevelData::OfKind(const std::string& kind) const {
  std::vector<const LevelEntity*> out;
  for (const auto& e : entities)
    if (e.kind == kind) out.push_back(&e);
  return out;
}

std::optional<float> ParseLevelNumber(const std::string& text) {
  // strtof would also take "nan", "inf" and hex; a level number is plain decimal.
  if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  float value = std::strtof(text.c_str(), &end);
  // The whole text must be consumed: "1-2" has permitted characters, but strtof stops at the
  // minus. Values too large for a float, such as 1e99, are refused too.
  if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Splits at the first comma, so "1,2,3" fails because "2,3" is not a number. Spaces around the
// numbers fail as well.
std::optional<Vec2> ParseLevelPoint(const std::string& text) {
  auto comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  auto x = ParseLevelNumber(text.substr(0, comma)), y = ParseLevelNumber(text.substr(comma + 1));
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

// Pools count as solid too, since their cells have a floor beneath the liquid.
bool IsSolidGlyph(char glyph) {
  return glyph != '.' && glyph != ' ' && kTileGlyphs.find(glyph) != std::string::npos;
}

// On failure the result is empty and error holds the message.
std::optional<LevelData> ParseLevel(const std::string& text, const std::string& file, std::string& error) {
  Parser p{file, error, {}, 0};
  p.level.file = file;
  std::istringstream lines(text);
  std::string line;
  enum class Section { Top, Map, Entities } section = Section::Top;
  int mapLine = 0;
  bool sawMap = false, sawCamera = false;
  int sectionLine = 0;
  auto fail = [&](int line, int column, const std::string& message) {
    p.lineNo = line;
    p.Fail(column, message);
    return std::optional<LevelData>{};
  };
  while (std::getline(lines, line)) {
    ++p.lineNo;
    // Files with Windows line ends keep a "\r" after getline, which would otherwise become part of
    // a map row or hide its "end".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (section == Section::Map) {
      // The row must be exactly "end"; with a space before or after, it is stored as a row of the
      // map.
      if (line == "end")
        section = Section::Top;
      else
        p.MapRow(line);
      continue;
    }
    auto words = Words(line);
    if (words.empty()) continue;
    const std::string& head = words[0].first;
    if (section == Section::Entities) {
      if (head == "end")
        section = Section::Top;
      else if (!p.Entity(words))
        return std::nullopt;
      continue;
    }
    if (head == "level" && words.size() == 2) {
      p.level.name = words[1].first;
    } else if (head == "camera") {
      if (!p.Camera(words)) return std::nullopt;
      sawCamera = true;
    } else if (head == "map" && words.size() == 1) {
      if (sawMap) return fail(p.lineNo, words[0].second, "a second map");
      section = Section::Map;
      sectionLine = p.lineNo;
      sawMap = true;
      // The first row is the line after "map"; Finish needs this number to name the right line.
      mapLine = p.lineNo + 1;
    } else if (head == "entities" && words.size() == 1) {
      section = Section::Entities;
      sectionLine = p.lineNo;
    } else {
      return fail(p.lineNo, words[0].second, "expected level, camera, map or entities, got \"" + head + "\"");
    }
  }
  // Reported at the line that opened the section, since the end of the file says little about
  // which "end" is missing.
  if (section != Section::Top) return fail(sectionLine, 1, "this section has no \"end\"");
  if (!sawCamera) return fail(1, 1, "the level has no camera line");
  int endLine = p.lineNo;
  p.lineNo = mapLine;
  if (!p.Finish()) return std::nullopt;
  p.lineNo = endLine;
  if (!p.Links()) return std::nullopt;
  if (!CheckPairs(p.level, file, error)) return std::nullopt;
  // The level is a member of p, so without std::move it would be copied on return.
  return std::move(p.level);
}

}  // namespace ef
