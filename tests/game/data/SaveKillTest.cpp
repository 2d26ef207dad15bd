// A saving process killed at random moments, again and again: the store must always reopen with
// one whole record, never a torn or mixed one, and never one older than a record it already held.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "SaveFixture.h"
#include "game/data/Data.h"

namespace {

// The record of save number n: every list and counter tells n, so a record cut short or pieced
// together from two saves cannot pass for a whole one.
PlayerData RecordOfSave(int32_t n, int32_t stamp) {
  PlayerData p;
  p.GameStart = true;
  p.Time = n;
  p.Life = 5000 - n;
  p.Exp = n * 3;
  p.RandomSeed = -n;
  p.LastSaveTime = stamp;
  for (int32_t i = 0; i < 3; ++i) p.CardData.Cards.push_back({CardType::Monster, 3000 + i, n, i});
  for (int32_t i = 0; i < 20; ++i) p.ItemData.ItemList.emplace_back(100 + i, n + i);
  for (int32_t i = 0; i < 8; ++i) p.SwordData.SwordList.push_back({i + 1, 101 + i, n, 0});
  for (int32_t i = 0; i < n % 37; ++i) p.EventData.TriggedEventList.push_back(i);
  p.SwordData.UnlockList = {101, 102, 103, n};
  return p;
}

class SaveKillTest : public savetest::SaveFixture {};

TEST_F(SaveKillTest, TheStoreAlwaysReopensWithAWholeRecord) {
  const std::string path = Folder.File("store.db");
  const int32_t stamp = savetest::LocalStamp(2024, 3, 10, 20);
  Data::PlayerData = std::make_unique<PlayerData>(RecordOfSave(0, stamp));
  Data::SaveData();
  // SQLite connections must not cross a fork: only one process has the file open at a time.
  SaveHelper::Close();

  std::mt19937 random(20240310);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  constexpr int Rounds = 60;
  int32_t last = 0;
  for (int round = 0; round < Rounds; ++round) {
    SCOPED_TRACE(round);
    // The child says when its first save is in, so every kill falls among saves, however slow
    // the machine is at starting processes.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      SaveHelper::Open(path);
      for (int32_t n = last + 1;; ++n) {
        *Data::PlayerData = RecordOfSave(n, stamp);
        Data::SaveData();
        if (n == last + 1 && write(ready[1], "s", 1) != 1) _exit(2);
      }
    }
    close(ready[1]);
    char note = 0;
    bool started = read(ready[0], &note, 1) == 1;
    close(ready[0]);
    if (started) std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(started && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the saving child ended on its own";

    SaveHelper::Open(path);
    std::optional<std::string> text = Stored("PlayerDataSaveKey");
    ASSERT_TRUE(text.has_value());
    PlayerData reopened;
    ASSERT_NO_THROW(reopened = PlayerData::FromJsonText(*text)) << *text;
    ASSERT_EQ(reopened, RecordOfSave(reopened.Time, stamp));
    ASSERT_GT(reopened.Time, last) << "a committed save was lost";
    last = reopened.Time;
    *Data::PlayerData = reopened;
    SaveHelper::Close();
  }
  SaveHelper::Open(path);  // the fixture closes it
}

}  // namespace
