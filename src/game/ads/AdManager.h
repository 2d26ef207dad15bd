// The game's side of rewarded ads: an offer shows a video (or is granted at once once today's ads
// are used up, or where there is no ad network), the grant calls the offer back and counts the ad.
// It lives with the game because it reads and counts in the player record and the game's limits.
#pragma once
#include <functional>

#include "framework/events/Events.h"

class AdManager {
 public:
  // Receives true when the offer's reward is granted; never called with false.
  using CallBack = std::function<void(bool)>;

  // Starts the ad network and listens for its results; nothing on platforms other than Android.
  static void InitAd();
  // An offer: remembers `callBack` (replacing the previous offer's) and shows a rewarded video. Granted
  // at once without counting when today's ads have reached Config::MaxAdNum; granted at once and
  // counted on platforms without ads but the mini-game hosts, where nothing happens. On Android the
  // grant follows the video's close; without a loaded video only the tip "广告未加载" shows. Without a
  // player record nothing is granted (logged).
  static void ShowAd(CallBack callBack);
  // The grant: calls the last offer's callback with true, counts the ad unless `isFree`, asks for a save.
  static void OnAdComplete(bool isFree);
  // A closed video (result 0): loads the next video, then grants. Other results do nothing.
  static void OnCSJAdResult(const ShowCSJResultEvent& evt);

 private:
  // The callback of the last offer; replaced by each offer, kept after use.
  inline static CallBack _AdCallBack;
};
