// Loading the table files into records: key mapping, strict types, truncation, nested lists,
// order, duplicates, and the file / record / key named by every load error.
#include <gtest/gtest.h>

#include <vector>

#include "game/config/ConfigError.h"
#include "game/config/Tables.h"
#include "Fixtures.h"

using fixtures::Json;
using fixtures::TextLoader;
using fixtures::ValidRecord;

namespace {

const std::vector<std::string> AllFiles = {"tbglobal", "tbsword", "tbmonster", "tbitem", "tblevel",
                                           "tbevent",  "tbgoods", "tbachievement"};

// Every table with its one fixture record.
cfg::Tables FullTables(std::vector<std::string>* calls = nullptr) {
  // The loader keeps a copy of the pointer, so a caller's vector must outlive the load; with the
  // default null nothing is recorded. The array around the one record matters: a bare object at
  // the top of a file is a load error, as LoadErrorsNameFileRecordAndKey shows.
  return cfg::Tables([calls](const std::string& file) {
    if (calls) calls->push_back(file);
    return Json::array({ValidRecord(file)});
  });
}

}  // namespace

TEST(TablesTest, LoadsTheEightFilesInFixedOrder) {
  std::vector<std::string> calls;
  // The returned tables are dropped at once; the names are complete after this call because the
  // constructor itself asks the loader for the files. Comparing whole vectors checks the order and
  // also that no file is asked for twice.
  FullTables(&calls);
  EXPECT_EQ(calls, (std::vector<std::string>{"tbglobal", "tbitem", "tblevel", "tbsword", "tbmonster", "tbevent",
                                             "tbgoods", "tbachievement"}));
}

TEST(TablesTest, EveryKeyReachesItsField) {
  // The fixture's numbers differ within a record, so a key read into the wrong field shows up: the
  // sword carries 2, 7, 25, 30, 5 and 12 for its six plain numbers. New fixture values should keep
  // this, or two swapped fields could pass.
  cfg::Tables t = FullTables();

  const cfg::Global& global = t.TbGlobal().Get(1);
  EXPECT_EQ(global.Value, "3");

  const cfg::Item& item = t.TbItem().Get(11);
  EXPECT_EQ(item.Name, "金石");
  EXPECT_EQ(item.IconRes, "Rock11");

  const cfg::Level& level = t.TbLevel().Get(4);
  EXPECT_EQ(level.LevelNum, 2);
  EXPECT_EQ(level.LevelName, "筑基");
  EXPECT_EQ(level.Quality, 1);
  EXPECT_EQ(level.QualityName, "初期");
  EXPECT_EQ(level.Attack, 40);
  EXPECT_EQ(level.Need, 300);

  const cfg::Sword& sword = t.TbSword().Get(201);
  EXPECT_EQ(sword.Quality, 2);
  EXPECT_EQ(sword.Special, 7);
  EXPECT_EQ(sword.SwordName, "青锋");
  EXPECT_EQ(sword.Merge, (std::vector<int32_t>{11, 12, 101}));
  EXPECT_EQ(sword.Attack, 25);
  EXPECT_EQ(sword.Desc, "攻击+{0}");
  EXPECT_EQ(sword.Effect, cfg::Effect::AddElementDamage);
  EXPECT_EQ(sword.EffectValue, 30);
  EXPECT_EQ(sword.EffectValue2, 5);
  EXPECT_EQ(sword.Cost, 12);
  EXPECT_EQ(sword.Img, "Sword201");

  const cfg::Monster& monster = t.TbMonster().Get(3001);
  EXPECT_EQ(monster.MonsterLevel, 1);
  EXPECT_EQ(monster.Quality, 99);
  EXPECT_EQ(monster.MosnterName, "守关妖王");
  // ASSERT rather than EXPECT, because a wrong size must end the test before [1] reads past the
  // end of the list.
  ASSERT_EQ(monster.DropItem.size(), 2u);
  EXPECT_EQ(monster.DropItem[1].Id, 999);
  EXPECT_EQ(monster.DropItem[1].Num, 1);
  EXPECT_EQ(monster.DropItem[1].Probility, 40);
  EXPECT_EQ(monster.DropProbility, 80);
  EXPECT_EQ(monster.Hp, 5000);
  EXPECT_EQ(monster.Sprite, "Monster3001");
  EXPECT_EQ(monster.WinEventId, 12);
  EXPECT_EQ(monster.FaildEventId, -1);

  const cfg::Event& event = t.TbEvent().Get(7);
  EXPECT_EQ(event.TriggerType, 1);
  EXPECT_EQ(event.InfiniteType, 0);
  EXPECT_EQ(event.TriggerProbility, 15);
  EXPECT_EQ(event.PreEventId, 3);
  EXPECT_EQ(event.LevelCondition, -1);
  ASSERT_EQ(event.EventCondition.size(), 2u);
  EXPECT_EQ(event.EventCondition[0].Type, 25);
  EXPECT_EQ(event.EventCondition[0].Min, 4);
  EXPECT_EQ(event.EventCondition[0].Max, 1);
  EXPECT_EQ(event.Rarity, 2);
  EXPECT_EQ(event.EventTitle, "山洞");
  EXPECT_EQ(event.EventDesc, "洞中有光");
  ASSERT_EQ(event.Options.size(), 2u);
  EXPECT_EQ(event.Options[0].Desc, "进去");
  EXPECT_EQ(event.Options[0].ResultDesc, "");
  EXPECT_EQ(event.Options[0].ResultType, cfg::OptionType::Item);
  EXPECT_EQ(event.Options[0].ResultParams1, 1);
  EXPECT_EQ(event.Options[0].ResultParams2, 50);
  EXPECT_EQ(event.Options[1].Id, 2);
  EXPECT_EQ(event.Options[1].ResultDesc, "无事发生");

  const cfg::Goods& goods = t.TbGoods().Get(5);
  EXPECT_EQ(goods.Item.Id, 13);
  EXPECT_EQ(goods.Item.Num, 3);
  EXPECT_EQ(goods.Weight, 10);
  EXPECT_EQ(goods.Price, 120);

  const cfg::Achievement& achievement = t.TbAchievement().Get(9);
  EXPECT_EQ(achievement.Type, 2);
  EXPECT_EQ(achievement.Condition1, 100);
  EXPECT_EQ(achievement.Condition2, 3);
  EXPECT_EQ(achievement.Desc, "击败百只妖兽");
  EXPECT_EQ(achievement.Name, "屠妖");
}

TEST(TablesTest, RecordsReportTheirTypeIds) {
  cfg::Tables t = FullTables();
  const cfg::Monster& monster = t.TbMonster().Get(3001);
  const cfg::Event& event = t.TbEvent().Get(7);
  // The pairs hold addresses of records inside t, nested ones included, so t has to stay alive
  // until the loop is done. Calling GetTypeId through the base pointer shows that each record type
  // answers with its own id.
  const std::vector<std::pair<const cfg::RecordBase*, int32_t>> cases = {
      {&t.TbGlobal().Get(1), 2135814083},     {&t.TbItem().Get(11), 2289459},
      {&t.TbLevel().Get(4), 73313124},        {&t.TbSword().Get(201), 80307677},
      {&monster, -1393696838},                {&event, 67338874},
      {&event.Options[0], 1656861583},        {&event.EventCondition[0], 1142656251},
      {&t.TbGoods().Get(5), 68986678},        {&t.TbAchievement().Get(9), -879479025},
      {&t.TbGoods().Get(5).Item, -1385440392}, {&monster.DropItem[0], 2041475304},
  };
  for (const auto& [record, typeId] : cases) EXPECT_EQ(record->GetTypeId(), typeId) << record->ToString();
}

TEST(TablesTest, NumbersTruncateTowardZero) {
  // The cases tell truncation from rounding and flooring: 3.9 would round to 4, -2.7 would floor
  // to -3 and -0.5 to -1. The last two are the ends of the int32_t range and must still load,
  // while 3000000000 is a load error further down.
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"5.7", 5}, {"-2.7", -2}, {"3.9", 3}, {"-0.5", 0}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
  };
  for (const auto& [number, expected] : cases) {
    cfg::TbItem items(Json::parse(R"([{"id":)" + number + R"(,"name":"n","iconRes":"i"}])"));
    ASSERT_EQ(items.DataList().size(), 1u);
    EXPECT_EQ(items.DataList()[0].Id, expected) << number;
    // The lookup key is the truncated id too: a record written with id 5.7 is found under 5.
    EXPECT_NE(items.GetOrDefault(expected), nullptr) << number;
  }
}

TEST(TablesTest, ExtraKeysAreIgnored) {
  // The unknown keys stand between the known ones and one of them holds an array, so neither the
  // place nor the type of an extra key may disturb name and iconRes.
  cfg::TbItem items(Json::parse(R"([{"id":3,"comment":"策划备注","name":"悟性","extra":[1,2],"iconRes":"Talent"}])"));
  EXPECT_EQ(items.Get(3).Name, "悟性");
  EXPECT_EQ(items.Get(3).IconRes, "Talent");
}

TEST(TablesTest, UndeclaredEffectValueLoadsAsItsNumber) {
  Json sword = ValidRecord("tbsword");
  // 11 has no declared enumerator, yet the load keeps the raw number, and ToString prints it where
  // a declared effect prints its name. The commas in the searched text pin the whole field, so 110
  // would not match.
  sword["effect"] = 11;
  cfg::TbSword swords(Json::array({sword}));
  EXPECT_EQ(static_cast<int32_t>(swords.Get(201).Effect), 11);
  EXPECT_NE(swords.Get(201).ToString().find(",effect:11,"), std::string::npos) << swords.Get(201).ToString();
}

TEST(TablesTest, EmptyArraysGiveEmptyTablesAndLists) {
  // No text is given for the files here, and the load still succeeds with empty tables.
  // LoadErrorsNameFileRecordAndKey relies on the same behaviour when it supplies one bad file and
  // leaves the others out.
  cfg::Tables t(TextLoader({}));
  EXPECT_TRUE(t.TbGlobal().DataList().empty());
  EXPECT_TRUE(t.TbSword().DataMap().empty());
  // An absent key has two outcomes: GetOrDefault gives null, while Get and operator[] throw
  // LookupError.
  EXPECT_EQ(t.TbItem().GetOrDefault(1), nullptr);
  EXPECT_EQ(t.TbMonster().GetOrDefault(0), nullptr);
  EXPECT_THROW(t.TbLevel().Get(1), cfg::LookupError);
  EXPECT_THROW(t.TbEvent()[7], cfg::LookupError);

  Json sword = ValidRecord("tbsword");
  sword["merge"] = Json::array();
  Json monster = ValidRecord("tbmonster");
  monster["dropItem"] = Json::array();
  Json event = ValidRecord("tbevent");
  event["eventCondition"] = Json::array();
  event["options"] = Json::array();
  EXPECT_TRUE(cfg::TbSword(Json::array({sword})).Get(201).Merge.empty());
  EXPECT_TRUE(cfg::TbMonster(Json::array({monster})).Get(3001).DropItem.empty());
  cfg::TbEvent events(Json::array({event}));
  EXPECT_TRUE(events.Get(7).EventCondition.empty());
  EXPECT_TRUE(events.Get(7).Options.empty());
}

TEST(TablesTest, ListOrderIsFileOrder) {
  // The ids 30, 10, 20 are neither rising nor falling, so a table that sorted or reversed its
  // records would fail.
  cfg::TbItem items(Json::parse(R"([{"id":30,"name":"c","iconRes":""},{"id":10,"name":"a","iconRes":""},)"
                                R"({"id":20,"name":"b","iconRes":""}])"));
  std::vector<int32_t> ids;
  for (const cfg::Item& item : items.DataList()) ids.push_back(item.Id);
  EXPECT_EQ(ids, (std::vector<int32_t>{30, 10, 20}));
  // Both views share one record.
  EXPECT_EQ(&items.Get(10), &items.DataList()[1]);
  // The map holds pointers into the list, so its entries are valid only while the list's elements
  // stay where they are.
  EXPECT_EQ(items.DataMap().at(20), &items.DataList()[2]);

  Json sword = ValidRecord("tbsword");
  sword["merge"] = Json::parse("[16, 11, 14]");
  EXPECT_EQ(cfg::TbSword(Json::array({sword})).Get(201).Merge, (std::vector<int32_t>{16, 11, 14}));
}

// A bad file names the file, the record's position in it and the first bad key in read order.
TEST(TablesTest, LoadErrorsNameFileRecordAndKey) {
  // One bad file and what its error must say. Index is the record's position, or -1 when the file
  // as a whole has the wrong shape; an empty Key means that no single key is to blame. Duplicate
  // picks the expected class, DuplicateKeyError or SerializationError.
  struct Case {
    std::string File;
    std::string Text;
    bool Duplicate;
    int Index;
    std::string Key;
  };
  // Key is a path into the record: merge[1] is the second list entry, dropItem[0].probility a key
  // of the first nested record, item.num a key of a single nested one. With the ids 5, 7, 5 the
  // blame falls on index 2, the later holder of 5. Keys are case-sensitive, so value does not
  // serve for Value. The sword rows also lack the keys after merge, but the error names the first
  // bad key met.
  const std::vector<Case> cases = {
      {"tbitem", R"([{"id":"5","name":"a","iconRes":"b"}])", false, 0, "id"},
      {"tbglobal", R"([{"id":1,"Value":"3"},{"id":2,"value":"4"}])", false, 1, "Value"},
      {"tbitem", R"([{"id":5,"name":"a","iconRes":""},{"id":7,"name":"b","iconRes":""},{"id":5,"name":"c","iconRes":""}])",
       true, 2, "id"},
      {"tbitem", R"([{"id":null,"name":"a","iconRes":"b"}])", false, 0, "id"},
      {"tbitem", R"([{"id":true,"name":"a","iconRes":"b"}])", false, 0, "id"},
      {"tbitem", R"([{"id":3000000000,"name":"a","iconRes":"b"}])", false, 0, "id"},
      {"tbitem", R"([{"id":1}])", false, 0, "name"},
      {"tbitem", R"([{"id":1,"name":7,"iconRes":"b"}])", false, 0, "name"},
      {"tbitem", R"([5])", false, 0, ""},
      {"tbitem", R"({"id":1,"name":"a","iconRes":"b"})", false, -1, ""},
      {"tbsword", R"([{"id":1,"quality":1,"special":0,"swordName":"s","merge":[11,"12"]}])", false, 0, "merge[1]"},
      {"tbsword", R"([{"id":1,"quality":1,"special":0,"swordName":"s","merge":11}])", false, 0, "merge"},
      {"tbmonster", R"([{"id":1,"monsterLevel":0,"quality":1,"mosnterName":"m","dropItem":[{"id":11,"num":1}]}])",
       false, 0, "dropItem[0].probility"},
      {"tbmonster", R"([{"id":1,"monsterLevel":0,"quality":1,"mosnterName":"m","dropItem":[{"id":11,"num":1,"probility":5},3]}])",
       false, 0, "dropItem[1]"},
      {"tbgoods", R"([{"id":1,"item":{"id":1,"num":"3"},"weight":1,"price":1}])", false, 0, "item.num"},
      {"tbgoods", R"([{"id":1,"item":[1,3],"weight":1,"price":1}])", false, 0, "item"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.File + " " + c.Text);
    try {
      cfg::Tables tables(TextLoader({{c.File, c.Text}}));
      // Reached only when the bad text loaded. ADD_FAILURE is not fatal, so the remaining cases
      // still run, and the trace names the one that failed.
      ADD_FAILURE() << "loaded";
    } catch (const cfg::ConfigError& e) {
      EXPECT_EQ(dynamic_cast<const cfg::DuplicateKeyError*>(&e) != nullptr, c.Duplicate);
      EXPECT_EQ(dynamic_cast<const cfg::SerializationError*>(&e) != nullptr, !c.Duplicate);
      EXPECT_EQ(e.File(), c.File);
      EXPECT_EQ(e.Index(), c.Index);
      EXPECT_EQ(e.Key(), c.Key);
      std::string message = e.what();
      EXPECT_NE(message.find(c.File + ".json"), std::string::npos) << message;
      if (c.Index >= 0) {
        EXPECT_NE(message.find("[" + std::to_string(c.Index) + "]"), std::string::npos) << message;
      }
      if (!c.Key.empty()) {
        EXPECT_NE(message.find('"' + c.Key + '"'), std::string::npos) << message;
      }
    }
  }
}

TEST(TablesTest, EventNestedRecordErrorsNameTheElement) {
  Json event = ValidRecord("tbevent");
  // The good record in front puts the broken one at index 1. That index counts records in the
  // file, while the 1 in options[1] counts options inside the record.
  event["options"][1].erase("resultParams2");
  try {
    cfg::TbEvent events(Json::array({ValidRecord("tbevent"), event}));
    FAIL() << "loaded";
  } catch (const cfg::SerializationError& e) {
    EXPECT_EQ(e.Index(), 1);
    EXPECT_EQ(e.Key(), "options[1].resultParams2");
  }
}

TEST(TablesTest, OneLineTextFollowsReadOrder) {
  cfg::Tables t = FullTables();
  // Each field is written as key:value followed by a comma, the last one included; strings go
  // unquoted and nested records repeat the same form. Lists take brackets without a trailing
  // comma, and declared enum values print as names.
  EXPECT_EQ(t.TbGlobal().Get(1).ToString(), "{ id:1,Value:3,}");
  EXPECT_EQ(t.TbLevel().Get(4).ToString(),
            "{ id:4,levelNum:2,levelName:筑基,quality:1,qualityName:初期,attack:40,need:300,}");
  EXPECT_EQ(t.TbGoods().Get(5).ToString(), "{ id:5,item:{ id:13,num:3,},weight:10,price:120,}");
  EXPECT_EQ(t.TbSword().Get(201).ToString(),
            "{ id:201,quality:2,special:7,swordName:青锋,merge:[11,12,101],attack:25,desc:攻击+{0},"
            "effect:AddElementDamage,effectValue:30,effectValue2:5,cost:12,img:Sword201,}");
  EXPECT_EQ(t.TbEvent().Get(7).Options[1].ToString(),
            "{ id:2,desc:离开,resultDesc:无事发生,resultType:None,resultParams1:0,resultParams2:0,}");
}

TEST(TablesTest, VectorsReadFloatKeysInOrder) {
  // The parts are floats, but whole JSON numbers such as -2 are accepted for them. Strings are not
  // converted, so "2" fails under key y, and a missing z fails too.
  cfg::vector3 v = cfg::vector3::Deserializevector3(Json::parse(R"({"x":1.5,"y":-2,"z":0.25})"));
  EXPECT_FLOAT_EQ(v.X, 1.5f);
  EXPECT_FLOAT_EQ(v.Y, -2.0f);
  EXPECT_FLOAT_EQ(v.Z, 0.25f);
  cfg::vector4 w = cfg::vector4::Deserializevector4(Json::parse(R"({"x":1,"y":2,"z":3,"w":4.5})"));
  EXPECT_EQ(w.ToString(), "{ x:1,y:2,z:3,w:4.5,}");
  try {
    cfg::vector2::Deserializevector2(Json::parse(R"({"x":1,"y":"2"})"));
    FAIL() << "loaded";
  } catch (const cfg::SerializationError& e) {
    EXPECT_EQ(e.Key(), "y");
  }
  EXPECT_THROW(cfg::vector3::Deserializevector3(Json::parse(R"({"x":1,"y":2})")), cfg::SerializationError);
}
