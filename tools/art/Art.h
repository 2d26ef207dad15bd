// The art generator's catalogue: the table rows that name pictures, and the jobs that draw each picture.
// A picture kind is one Add...Jobs function; each job knows its asset path and how to draw it.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace art {

struct ItemRow {
  int Id = 0;
  std::string Name, IconRes;
};
struct SwordRow {
  int Id = 0, Quality = 0;
  std::string Name, Img;
  std::vector<int> Merge;
};
struct MonsterRow {
  int Id = 0, MonsterLevel = 0, Quality = 0;
  std::string Name, Sprite;
};

struct TableRows {
  std::vector<ItemRow> Items;
  std::vector<SwordRow> Swords;
  std::vector<MonsterRow> Monsters;
};

// Reads the rows that name pictures from <dir>/tbitem.json, tbsword.json and tbmonster.json. A missing
// file gives no rows (and a note on stderr); a malformed one throws std::runtime_error naming the file.
TableRows ReadTables(const std::string& dir);

struct Job {
  std::string Path;                                 // asset path, e.g. "Image/Sword/Sword101.png"
  std::function<void(const std::string&)> Draw;     // draws and writes the file at the given full path
};

// Nine-slice borders in pixels of the PNG, written beside it as <name>.json {"border":[l,b,r,t]}.
void WriteNineSlice(const std::string& pngPath, int left, int bottom, int right, int top);

void AddSwordJobs(const TableRows& rows, std::vector<Job>& jobs);
void AddMonsterJobs(const TableRows& rows, std::vector<Job>& jobs);
void AddItemJobs(const TableRows& rows, std::vector<Job>& jobs);
void AddForgeJobs(std::vector<Job>& jobs);
void AddSceneryJobs(std::vector<Job>& jobs);
void AddCardJobs(std::vector<Job>& jobs);
void AddWidgetJobs(std::vector<Job>& jobs);
void AddMenuJobs(std::vector<Job>& jobs);
void AddPlayScreenJobs(std::vector<Job>& jobs);
void AddEventScreenJobs(std::vector<Job>& jobs);
void AddSwordScreenJobs(std::vector<Job>& jobs);
void AddShopScreenJobs(std::vector<Job>& jobs);
void AddForgeScreenJobs(std::vector<Job>& jobs);

// Element of a sword (1..5 metal, wood, water, fire, earth; 0 none), from its recipe, id or name.
int SwordElement(const SwordRow& row);

// Lays every PNG under <assetDir>/Image out on one labelled sheet (pictures fit boxes of the given
// height); throws on I/O failure.
void WriteContactSheet(const std::string& assetDir, const std::string& outPath, int boxHeight = 250);

}  // namespace art
