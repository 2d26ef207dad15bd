// The script runner's commands.
//
// [SECTION] Finding things: open screens, addressed objects, centres
// [SECTION] Commands: click, drag, type, call
// [SECTION] State
// [SECTION] Running lines and files
// [SECTION] The play loop: expectations and board entries
#include "game/script/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <typeinfo>

#include "engine/app/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/Log.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/TypeName.h"
#include "framework/ui/UIManager.h"
#include "game/data/Data.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"
#include "game/panels/SwordDescPanel.h"
#include "game/panels/SwordPanel.h"

using nlohmann::json;

namespace {

// From bottom to top. FindPanel searches and State lists the layers in this order.
constexpr UIManager::UILayer Layers[] = {UIManager::UILayer::Low, UIManager::UILayer::Normal,
                                         UIManager::UILayer::High};
const char* LayerName(UIManager::UILayer layer) {
  switch (layer) {
    case UIManager::UILayer::Low: return "Low";
    case UIManager::UILayer::High: return "High";
    default: return "Normal";
  }
}

// The reference makes typeid give the derived class, so scripts name a panel by its own class,
// such as ShopPanel.
std::string PanelClass(const BasePanel& panel) { return BareName(DemangledName(typeid(panel))); }

// The climb starts at `object` itself, so an object counts as its own ancestor. Reachable asks in
// both directions to accept hits on a child or on a parent.
bool IsSelfOrAncestor(const engine::GameObject* ancestor, const engine::GameObject* object) {
  for (const engine::GameObject* o = object; o; o = o->Parent())
    if (o == ancestor) return true;
  return false;
}

// Depth first in hierarchy order, the root included.
template <class F>
void Walk(engine::GameObject* object, F&& visit) {
  // The visitor cannot end the walk; one that wants a single match has to ignore later calls, as
  // Resolve does. It must not add or remove children, because the child list is being iterated.
  visit(object);
  for (const auto& child : object->Children()) Walk(child.get(), visit);
}

// "Name" or "Name[k]": the name and the index (0 when none is given); false for a malformed index.
bool SplitIndex(const std::string& text, std::string& name, int& index) {
  // The defaults are set first, so a text that does not end in "]" is taken whole as the name with
  // index 0.
  index = 0;
  name = text;
  if (text.empty() || text.back() != ']') return true;
  size_t open = text.rfind('[');
  if (open == std::string::npos) return false;
  // For "Cell[2]" the bracket is at 4 and the size is 7, so one character is taken from position
  // 5: "2".
  std::string digits = text.substr(open + 1, text.size() - open - 2);
  // Signs, spaces and an empty "[]" are refused here. A number too large for int passes this test
  // and makes std::stoi throw, which RunLine reports as a failed command.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  name = text.substr(0, open);
  index = std::stoi(digits);
  return true;
}

// The object's path inside `root`: names joined by "/", with "[k]" after a name that k earlier
// siblings share.
std::string PathInside(const engine::GameObject* root, const engine::GameObject* object) {
  // Collects names from the object up to the root, whose own name is left out, and then joins them
  // in reverse. The second "Cell" below "Grid" becomes "Grid/Cell[1]"; the root itself becomes
  // ".".
  std::vector<std::string> parts;
  for (const engine::GameObject* o = object; o && o != root; o = o->Parent()) {
    std::string part = o->Name;
    if (const engine::GameObject* parent = o->Parent()) {
      int same = 0;
      // Counts among direct siblings, hidden ones included. This differs from the index in
      // Resolve, which counts active matches through the whole panel, so a "[k]" from the state
      // output is not necessarily the one a command needs.
      for (const auto& sibling : parent->Children()) {
        if (sibling.get() == o) break;
        same += sibling->Name == o->Name;
      }
      if (same > 0) part += "[" + std::to_string(same) + "]";
    }
    parts.push_back(part);
  }
  if (parts.empty()) return ".";
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) out += (out.empty() ? "" : "/") + *it;
  return out;
}

std::string Describe(const engine::GameObject* object) { return object ? object->Path() : "(nothing)"; }

// Declared ahead because the constructor and RunLine use these two, while their definitions stand
// in the unnamed namespace at the end.
bool Expect(const json& arg, std::string& error);
void AddPlayEntries(ScriptRunner& runner);

}  // namespace

// The play entries are added second; if both sets used one name, the later entry would replace the
// earlier.
ScriptRunner::ScriptRunner(engine::Application& app) : _App(app) {
  AddGameEntries();
  AddPlayEntries(*this);
}

// ------------------------------------------------------------------------------------- [SECTION] Finding

BasePanel* ScriptRunner::FindPanel(const std::string& className) {
  // Goes through the layers from Low to High and returns the first open panel of that class, so of
  // two with the same class the lower layer's is found.
  UIManager& ui = UIManager::Instance();
  for (UIManager::UILayer layer : Layers) {
    UIManager::UIGroup* group = ui.GetGroup(layer);
    // A group that reports another layer is passed over, so its panels are not taken for members
    // of this one.
    if (!group || group->Layer != layer) continue;
    for (const auto& ref : group->panelList)
      if (BasePanel* panel = ref.Get(); panel && PanelClass(*panel) == className) return panel;
  }
  return nullptr;
}

// Turns an address into an object in an open panel. "ShopPanel/Buy[1]" means the second active
// object named "Buy", depth first, wherever it sits below the ShopPanel root. On failure it
// returns null with the reason in `error`.
engine::GameObject* ScriptRunner::Resolve(const std::string& address, std::string& error) {
  size_t slash = address.find('/');
  // Refuses a missing slash, "/Name" and "Panel/". The split is at the first slash, so later
  // slashes are part of the object's name and do not descend a path.
  if (slash == std::string::npos || slash == 0 || slash + 1 == address.size()) {
    error = "\"" + address + "\" is not of the form Panel/Name or Panel/Name[k]";
    return nullptr;
  }
  std::string panelName = address.substr(0, slash);
  std::string name;
  int index = 0;
  if (!SplitIndex(address.substr(slash + 1), name, index)) {
    error = "\"" + address + "\" has a malformed index";
    return nullptr;
  }
  BasePanel* panel = FindPanel(panelName);
  if (!panel) {
    error = panelName + " is not open";
    return nullptr;
  }
  int active = 0, hidden = 0;
  engine::GameObject* found = nullptr;
  // The walk includes the panel's own object, so a panel can also be addressed by its root's name.
  Walk(panel->GetGameObject(), [&](engine::GameObject* o) {
    // Once `found` is set, the rest of the walk changes nothing.
    if (o->Name != name || found) return;
    if (!o->ActiveInHierarchy()) {
      ++hidden;
      return;
    }
    // Compares first and then counts, so index 0 takes the first active match. Hidden matches do
    // not use up an index.
    if (active++ == index) found = o;
  });
  if (found) return found;
  // The reasons go from specific to general: matches that are all hidden, no match at all, or too
  // few active ones. Index 2 with two active matches reports that there are 2.
  if (active == 0 && hidden > 0) error = address + " is hidden";
  else if (active == 0) error = "no object named " + name + " in " + panelName;
  else error = address + ": only " + std::to_string(active) + " active object(s) named " + name + " in " + panelName;
  return nullptr;
}

// Uses the middle of the rect rather than the object's position, which need not lie at the middle.
engine::Vec2 ScriptRunner::CenterOf(const engine::GameObject& object) {
  const engine::RectTransform& rt = object.Transform();
  return rt.LocalToWorld(rt.LocalRect().Center());
}

// Checks that a pointer at the object's centre would hit it: on screen, something takes the
// pointer there, and the front hit belongs to the object. `world` is filled before the checks, so
// it holds the centre even when the answer is false.
bool ScriptRunner::Reachable(const engine::GameObject& object, const std::string& address, engine::Vec2& world,
                             std::string& error) {
  engine::Runtime& rt = _App.GetRuntime();
  engine::UiSystem& ui = rt.Service<engine::UiSystem>();
  // The centre comes from the layout, so pending layout changes have to be applied first.
  ui.UpdateLayout();
  world = CenterOf(object);
  engine::Vec2 screen = ui.MainCamera().WorldToScreen(world);
  const engine::Screen& display = rt.Service<engine::Screen>();
  if (screen.X < 0 || screen.Y < 0 || screen.X > static_cast<float>(display.Width) ||
      screen.Y > static_cast<float>(display.Height)) {
    error = address + " lies off screen";
    return false;
  }
  std::vector<engine::RaycastResult> hits = rt.Service<engine::EventSystem>().RaycastAll(screen);
  if (hits.empty()) {
    error = "nothing at the centre of " + address + " takes the pointer";
    return false;
  }
  const engine::GameObject* front = hits.front().Object;
  // A hit on the object's label or on its parent counts as reaching it. Any unrelated object in
  // front is named in the error as the cover.
  if (!IsSelfOrAncestor(&object, front) && !IsSelfOrAncestor(front, &object)) {
    error = address + " is covered by " + Describe(front);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------------------------ [SECTION] Commands

void ScriptRunner::Frame() { _App.Advance(_App.Options().FrameStep); }

// Resolves, checks reachability, then presses. Nothing is sent to the game until the checks have
// passed, so a refused click leaves the game as it was.
bool ScriptRunner::Click(const std::string& address, std::string& error) {
  engine::GameObject* object = Resolve(address, error);
  engine::Vec2 world;
  if (!object || !Reachable(*object, address, world, error)) return false;
  engine::Runtime& rt = _App.GetRuntime();
  engine::Vec2 screen = rt.Service<engine::UiSystem>().MainCamera().WorldToScreen(world);
  // An object can take the pointer and still have no press handler. Reporting that here stops a
  // script from going on after a click without effect.
  if (!rt.Service<engine::EventSystem>().PressTarget(screen)) {
    error = address + " does not react to a press";
    return false;
  }
  _App.PointerDown(world);
  // Press and release fall into separate frames, as with a real finger.
  Frame();
  _App.PointerUp(world);
  Frame();
  return true;
}

// The start has to be reachable, but the end merely has to be active in an open panel. A script
// may thus drop onto a spot that is covered or that takes no pointer.
bool ScriptRunner::Drag(const std::string& from, const std::string& to, std::string& error) {
  engine::GameObject* start = Resolve(from, error);
  engine::Vec2 a;
  if (!start || !Reachable(*start, from, a, error)) return false;
  engine::GameObject* end = Resolve(to, error);
  if (!end) return false;
  // Both end points are fixed before the press. If the target moves during the drag, the pointer
  // still goes to its old centre.
  engine::Vec2 b = CenterOf(*end);
  _App.PointerDown(a);
  Frame();
  // `t` goes from 1/DragSteps to exactly 1, so the last move is at the target before the release.
  // The steps in between let drag handlers see a moving pointer.
  for (int i = 1; i <= DragSteps; ++i) {
    float t = static_cast<float>(i) / DragSteps;
    _App.PointerMove({a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t});
    Frame();
  }
  _App.PointerUp(b);
  Frame();
  return true;
}

bool ScriptRunner::Type(const std::string& address, const std::string& text, std::string& error) {
  engine::GameObject* object = Resolve(address, error);
  if (!object) return false;
  auto* field = object->GetComponent<engine::InputField>();
  // Tested before the click, so an object that is no text input is not pressed.
  if (!field) {
    error = address + " is not a text input";
    return false;
  }
  // As a player does it: tap the field, wipe what is there, type, confirm.
  if (!Click(address, error)) return false;
  // The keys below go to the event system without naming a field, so typing relies on this field
  // having the focus.
  if (!field->IsFocused()) {
    error = address + " does not take typing";
    return false;
  }
  engine::EventSystem& events = _App.GetRuntime().Service<engine::EventSystem>();
  // The length is read once before the loop, since the text can shrink as the Backspaces take
  // effect.
  for (size_t i = 0, n = field->GetText().size(); i < n; ++i) events.PushKey(engine::EditKey::Backspace);
  events.PushText(text);
  // Return confirms the text, which is pushed after the old content has been wiped.
  events.PushKey(engine::EditKey::Return);
  Frame();
  return true;
}

// Adding a name a second time replaces the earlier entry.
void ScriptRunner::AddEntry(const std::string& name, Entry entry) { _Entries[name] = std::move(entry); }

std::vector<std::string> ScriptRunner::EntryNames() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : _Entries) out.push_back(name);
  return out;
}

// Registers what `call` can reach. An entry gets the argument list as a JSON array and returns an
// empty string on success, else the error text. Entries with arguments check their count and types
// before touching the game, so a bad call changes nothing.
void ScriptRunner::AddGameEntries() {
  // Wraps a plain function without parameters as an entry. Arguments a script passes to such an
  // entry are ignored.
  auto none = [](void (*fn)()) {
    return [fn](const json&) {
      fn();
      return std::string();
    };
  };
  AddEntry("SecondPanel.ShowNoEnoughJade", none(&SecondPanel::ShowNoEnoughJade));
  AddEntry("SecondPanel.ShowNoEnoughLife", none(&SecondPanel::ShowNoEnoughLife));
  AddEntry("FakerClosePanel.Open", none(&FakerClosePanel::Open));
  AddEntry("SecondPanel.ShowPanel", [](const json& a) -> std::string {
    // The size is tested first because indexing a const json array past its end is undefined. The
    // same order is kept in the entries below.
    if (a.size() != 3 || !a[0].is_string() || !a[1].is_string() || !a[2].is_boolean())
      return "SecondPanel.ShowPanel takes [title, text, hasCancel]";
    // The first parameter is null, as a script has no means to pass one from JSON.
    SecondPanel::ShowPanel(nullptr, a[0].get<std::string>(), a[1].get<std::string>(), a[2].get<bool>());
    return "";
  });
  AddEntry("SecondPanel.ShowGetItem", [](const json& a) -> std::string {
    // Integers are required: 5 passes, while 5.0 and "5" do not.
    if (a.size() != 2 || !a[0].is_number_integer() || !a[1].is_number_integer())
      return "SecondPanel.ShowGetItem takes [itemId, count]";
    SecondPanel::ShowGetItem(ItemInfo(a[0].get<int32_t>(), a[1].get<int32_t>()));
    return "";
  });
  AddEntry("AutoTipPanel.ShowTip", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_string()) return "AutoTipPanel.ShowTip takes [text]";
    AutoTipPanel::ShowTip(a[0].get<std::string>());
    return "";
  });
  AddEntry("AutoTipPanel.ShowReward", [](const json& a) -> std::string {
    // The reward list is itself the first argument, so a call reads ["AutoTipPanel.ShowReward",
    // [[1, 5], [2, 3]]].
    if (a.size() != 1 || !a[0].is_array()) return "AutoTipPanel.ShowReward takes [[itemId, count], ...]";
    std::vector<ItemInfo> rewards;
    // The list is completed before anything is shown; a bad pair in the middle returns the usage
    // text with no reward displayed.
    for (const json& r : a[0]) {
      if (!r.is_array() || r.size() != 2 || !r[0].is_number_integer() || !r[1].is_number_integer())
        return "AutoTipPanel.ShowReward takes [[itemId, count], ...]";
      rewards.emplace_back(r[0].get<int32_t>(), r[1].get<int32_t>());
    }
    AutoTipPanel::ShowReward(rewards);
    return "";
  });
  // Story events, the trial result and the life summary.
  AddEntry("EventPanel.ShowEvent", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_number_integer()) return "EventPanel.ShowEvent takes [eventId]";
    EventPanel::ShowEvent(a[0].get<int32_t>());
    return "";
  });
  AddEntry("FightResultPanel.ShowResult", [](const json& a) -> std::string {
    const char* usage = "FightResultPanel.ShowResult takes [isWin, addLife] or [isWin, addLife, [[itemId, count], ...]]";
    if (a.size() < 2 || a.size() > 3 || !a[0].is_boolean() || !a[1].is_number_integer()) return usage;
    EndAttackEvent end;
    end.IsWin = a[0].get<bool>();
    // Set for each result shown by this entry; a script cannot choose it.
    end.IsChallenge = true;
    end.AddLife = a[1].get<int32_t>();
    if (a.size() == 3) {
      if (!a[2].is_array()) return usage;
      // Creates the optional list even if no pairs follow: [true, 1, []] gives an empty list,
      // while [true, 1] leaves DropItems unset.
      end.DropItems.emplace();
      for (const json& d : a[2]) {
        if (!d.is_array() || d.size() != 2 || !d[0].is_number_integer() || !d[1].is_number_integer()) return usage;
        end.DropItems->emplace_back(d[0].get<int32_t>(), d[1].get<int32_t>());
      }
    }
    FightResultPanel::ShowResult(end);
    return "";
  });
  AddEntry("PlayerInfoPanel.Open", none(&PlayerInfoPanel::Open));

  // The sword screens: the details of a rack sword at a world point, the full-rack choice, the collection.
  AddEntry("SwordDescPanel.OpenDesc", [](const json& a) -> std::string {
    // The position may have fractions, whereas the sword id must be an integer.
    if (a.size() != 3 || !a[0].is_number_integer() || !a[1].is_number() || !a[2].is_number())
      return "SwordDescPanel.OpenDesc takes [swordId, x, y]";
    SwordDescPanel::OpenDesc(a[0].get<int32_t>(), {a[1].get<float>(), a[2].get<float>()});
    return "";
  });
  AddEntry("ChooseSwordPanel.ShowOverSolt", none(&ChooseSwordPanel::ShowOverSolt));
  AddEntry("SwordPanel.Open", [](const json&) -> std::string {
    // Open reports whether it worked, and a refusal becomes the command's error.
    return SwordPanel::Open() ? "" : "the sword collection did not open";
  });
  AddEntry("LevelUpPanel.Open", none(&LevelUpPanel::Open));
  AddEntry("LevelUpRewardPanel.Open", none(&LevelUpRewardPanel::Open));
  AddEntry("ShopPanel.Open", none(&ShopPanel::Open));

  AddEntry("ForgePanel.Open", none(&ForgePanel::Open));
  AddEntry("ForgeResultPanel.ShowGetSword", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_number_integer()) return "ForgeResultPanel.ShowGetSword takes [swordKindId]";
    ForgeResultPanel::ShowGetSword(a[0].get<int32_t>());
    return "";
  });
}

// Accepts a bare name or an array that begins with the name. ["EventPanel.ShowEvent", 7] calls
// that entry with [7]; "ShopPanel.Open" calls with an empty array.
bool ScriptRunner::Call(const json& call, std::string& error) {
  std::string name;
  json args = json::array();
  if (call.is_string()) {
    name = call.get<std::string>();
  } else if (call.is_array() && !call.empty() && call[0].is_string()) {
    name = call[0].get<std::string>();
    // Parentheses matter: they select the iterator range constructor, which copies the elements
    // after the name. Braces would build a list holding the two iterators' values instead.
    args = json(call.begin() + 1, call.end());
  } else {
    error = "call takes NAME or [NAME, args...]";
    return false;
  }
  auto found = _Entries.find(name);
  if (found == _Entries.end()) {
    error = "nothing callable is named " + name;
    return false;
  }
  // The returned text doubles as the result: empty means success. A frame is run in that case
  // alone, so the game can respond before the next line.
  error = found->second(args);
  if (!error.empty()) return false;
  Frame();
  return true;
}

// --------------------------------------------------------------------------------------- [SECTION] State

nlohmann::ordered_json ScriptRunner::State() {
  using ojson = nlohmann::ordered_json;
  // Ordered JSON keeps keys in the order they are added, so the layers come out as Low, Normal,
  // High and texts in hierarchy order.
  ojson layers = ojson::object();
  ojson panels = ojson::object();
  UIManager& ui = UIManager::Instance();
  for (UIManager::UILayer layer : Layers) {
    ojson open = ojson::array();
    UIManager::UIGroup* group = ui.GetGroup(layer);
    if (group && group->Layer == layer) {
      for (const auto& ref : group->panelList) {
        BasePanel* panel = ref.Get();
        if (!panel) continue;
        std::string name = PanelClass(*panel);
        // `layers` lists each open panel in list order with its sort layer, so the stacking can be
        // read from the state.
        open.push_back({{"panel", name}, {"sortLayer", panel->SortLayer}});
        ojson texts = ojson::object();
        engine::GameObject* root = panel->GetGameObject();
        Walk(root, [&](engine::GameObject* o) {
          // Children of a hidden object are still visited, but they are inactive in the hierarchy
          // too and leave here as well.
          if (!o->ActiveInHierarchy()) return;
          for (const auto& c : o->Components())
            if (auto* text = dynamic_cast<engine::Text*>(c.get()); text && text->Enabled())
              texts[PathInside(root, o)] = text->GetText();
        });
        // Keyed by class name: of two open panels of one class, the later one's texts remain here,
        // while `layers` lists both.
        panels[name] = {{"texts", texts}};
      }
    }
    // Written for empty layers as well, so a reader finds all three names.
    layers[LayerName(layer)] = open;
  }
  // Both stay null while no save store is open; the record also stays null if nothing is stored.
  ojson record = nullptr;
  ojson settings = nullptr;
  if (SaveHelper::IsOpen()) {
    // This is the record in the store, not the one in memory. The `expect` command's record check
    // reads the one in memory, so the two can differ until the game saves.
    std::string stored = SaveHelper::GetString(Data::PlayerDataKey, "");
    // Parsing with exceptions off keeps a broken record from ending the state output.
    if (!stored.empty()) record = ojson::parse(stored, nullptr, false);
    settings = {{"Save_BSoundMute", SaveHelper::GetInt("Save_BSoundMute", 0)},
                {"Save_BMusicMute", SaveHelper::GetInt("Save_BMusicMute", 0)},
                {"Save_BShakeMute", SaveHelper::GetInt("Save_BShakeMute", 0)}};
  }
  return {{"layers", layers}, {"panels", panels}, {"record", record}, {"settings", settings}};
}

// ------------------------------------------------------------------------------------- [SECTION] Running

bool ScriptRunner::RunLine(const std::string& line, std::string& error) {
  // "\r" counts as blank, so an empty line from a file with Windows line ends is skipped too.
  size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos || line[first] == '#') return true;
  json command = json::parse(line, nullptr, false);
  // Exactly one key is demanded, so a line such as {"click": "A/B", "advance": 1} is refused
  // instead of running its commands in some order.
  if (command.is_discarded() || !command.is_object() || command.size() != 1) {
    error = "not a command (one JSON object with one key per line): " + line;
    return false;
  }
  const std::string& verb = command.begin().key();
  const json& arg = command.begin().value();
  auto text = [](const json& j) { return j.is_string(); };
  // Exceptions thrown by the command, including those from game code it runs, end up as an error
  // on this line. What the command did before the throw stays done.
  try {
    if (verb == "advance") {
      // The type is tested before the value is read, since get<double>() throws on a string. Zero
      // is accepted.
      if (!arg.is_number() || arg.get<double>() < 0) {
        error = "advance takes a number of seconds, 0 or more";
        return false;
      }
      _App.Advance(arg.get<double>());
      return true;
    }
    if (verb == "click") {
      if (!text(arg)) {
        error = "click takes \"Panel/Name\"";
        return false;
      }
      return Click(arg.get<std::string>(), error);
    }
    if (verb == "drag") {
      if (!arg.is_array() || arg.size() != 2 || !text(arg[0]) || !text(arg[1])) {
        error = "drag takes [\"Panel/Name\", \"Panel/OtherName\"]";
        return false;
      }
      return Drag(arg[0].get<std::string>(), arg[1].get<std::string>(), error);
    }
    if (verb == "type") {
      if (!arg.is_array() || arg.size() != 2 || !text(arg[0]) || !text(arg[1])) {
        error = "type takes [\"Panel/Name\", \"text\"]";
        return false;
      }
      return Type(arg[0].get<std::string>(), arg[1].get<std::string>(), error);
    }
    // The two share the path handling; the verb then decides what is written.
    if (verb == "screenshot" || verb == "state") {
      if (!text(arg) || arg.get<std::string>().empty()) {
        error = verb + " takes a file name";
        return false;
      }
      std::filesystem::path path = arg.get<std::string>();
      // A bare file name has no parent path, and there is nothing to create.
      if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
      if (verb == "screenshot") {
        if (_App.SaveScreenshot(path.string())) return true;
        error = "the screenshot could not be written to " + path.string();
        return false;
      }
      std::ofstream out(path);
      // Taken without advancing a frame, so the output shows the game as the previous line left
      // it.
      out << State().dump(1) << "\n";
      if (out) return true;
      error = "the state could not be written to " + path.string();
      return false;
    }
    if (verb == "call") return Call(arg, error);
    if (verb == "expect") return Expect(arg, error);
    // A prepared life to continue from the menu: the record the game will load, written into the
    // store before it is read (keys left out keep their defaults).
    if (verb == "record") {
      if (!arg.is_object()) {
        error = "record takes the player record as one JSON object";
        return false;
      }
      // A record in memory means the load has already happened, so a newly stored one would not be
      // what the game is playing.
      if (Data::PlayerData) {
        error = "the record is already loaded: put the record command before the first advance";
        return false;
      }
      // Passing the JSON through PlayerData stores a complete record: given keys are read and
      // left-out ones are filled from the defaults.
      PlayerData prepared = PlayerData::FromJsonText(arg.dump());
      if (!SaveHelper::SetString(Data::PlayerDataKey, prepared.ToJsonText())) {
        error = "the record could not be stored";
        return false;
      }
      return true;
    }
  } catch (const std::exception& e) {
    error = "the game failed: " + std::string(e.what());
    return false;
  }
  // The known verbs return inside their branches, so this point means no verb matched. A new verb
  // belongs in this list as well.
  error = "unknown command \"" + verb + "\" (known: advance, click, drag, type, screenshot, state, call, expect, record)";
  return false;
}

// Runs lines in order and stops at the first failure. Returns 0 when the script ran through, else
// 1 with one message that begins with the script's name and line number.
int ScriptRunner::Run(std::istream& script, const std::string& name, std::ostream& errors) {
  std::vector<std::string> lines;
  // The whole script is read first, so that the commands left over after a quit can be counted.
  for (std::string line; std::getline(script, line);) lines.push_back(line);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string error;
    if (!RunLine(lines[i], error)) {
      // Lines count from 1, blank and comment lines included, so the number matches the file.
      errors << name << ":" << i + 1 << ": " << error << "\n";
      return 1;
    }
    // Runs after each line that succeeded, blank and comment lines among them.
    if (AfterLine) AfterLine();
    // A quit request is looked at after each line. A script may end the game with its last
    // command, but quitting earlier is a failure.
    if (!_App.GetRuntime().QuitRequested()) continue;
    int left = 0;
    for (size_t j = i + 1; j < lines.size(); ++j) {
      size_t first = lines[j].find_first_not_of(" \t\r");
      left += first != std::string::npos && lines[j][first] != '#';
    }
    if (left == 0) return 0;
    errors << name << ":" << i + 1 << ": the game ended here; " << left << " command(s) were not run\n";
    return 1;
  }
  return 0;
}

int ScriptRunner::RunFile(const std::string& path, std::ostream& errors) {
  std::ifstream in(path);
  if (!in) {
    // Uses the path as the name, as Run does for its messages.
    errors << path << ": cannot be read\n";
    return 1;
  }
  return Run(in, path, errors);
}

// ---------------------------------------------------------- [SECTION] The play loop: expectations and board entries

namespace {

// The value at a dotted path ("SwordData.SwordList.0.ProID"): object keys and array positions.
const nlohmann::ordered_json* At(const nlohmann::ordered_json& root, const std::string& path, std::string& error) {
  // `at` moves down one part at a time through `root`. The result points into `root`, which must
  // therefore outlive it.
  const nlohmann::ordered_json* at = &root;
  size_t begin = 0;
  // The equality lets an empty last part be looked up too: "A." looks for a key "" inside A, and
  // an empty path looks for "" in the root.
  while (begin <= path.size()) {
    size_t dot = path.find('.', begin);
    std::string part = path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
    // Objects are tried first, so a part made of digits is a key inside an object and a position
    // inside an array.
    if (at->is_object() && at->contains(part)) {
      at = &(*at)[part];
    } else if (at->is_array() && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
               std::stoul(part) < at->size()) {
      // The position has been checked against the array's size in the condition above.
      at = &(*at)[std::stoul(part)];
    } else {
      // Names the whole path, not the part at which the search stopped.
      error = "the record has nothing at " + path;
      return nullptr;
    }
    if (dot == std::string::npos) break;
    begin = dot + 1;
  }
  return at;
}

// {"text": "Panel/Name", "is" | "has": TEXT}, {"record": PATH, "is": VALUE} (the record the game holds
// now), {"open": PANEL}, {"closed": PANEL}, {"hidden": "Panel/Name"}. False with the difference in `error`.
bool Expect(const json& arg, std::string& error) {
  // The first kind of check present decides, in the order text, record, open or closed, hidden.
  // Others in the same object are not looked at.
  if (!arg.is_object()) {
    error = "expect takes {\"text\"|\"record\"|\"open\"|\"closed\"|\"hidden\": ..., \"is\"|\"has\": ...}";
    return false;
  }
  // A missing or non-string value counts as empty text, so a number shown on screen has to be
  // quoted: "is": "5".
  auto want = [&](const char* key) -> std::string { return arg.contains(key) && arg[key].is_string() ? arg[key].get<std::string>() : ""; };
  if (arg.contains("text")) {
    // Resolve finds active objects alone, so a text that is present but hidden fails this check.
    engine::GameObject* object = ScriptRunner::Resolve(want("text"), error);
    if (!object) return false;
    auto* text = object->GetComponent<engine::Text>();
    if (!text) {
      error = want("text") + " has no text";
      return false;
    }
    const std::string& shown = text->GetText();
    // "is" and "has" may be given together and then both must hold. With neither, it is enough
    // that the text object is shown.
    if (arg.contains("is") && shown != want("is")) {
      error = want("text") + " shows \"" + shown + "\", not \"" + want("is") + "\"";
      return false;
    }
    if (arg.contains("has") && shown.find(want("has")) == std::string::npos) {
      error = want("text") + " shows \"" + shown + "\", without \"" + want("has") + "\"";
      return false;
    }
    return true;
  }
  if (arg.contains("record")) {
    if (!Data::PlayerData) {
      error = "no record is loaded";
      return false;
    }
    // Kept in a local because `value` points into it. It is built from the record in memory, so
    // unsaved changes are seen.
    const nlohmann::ordered_json record = Data::PlayerData->ToJson();
    const nlohmann::ordered_json* value = At(record, want("record"), error);
    if (!value) return false;
    // "is" is required here, unlike for texts. Its JSON value is compared, not a string, so a
    // number is written without quotes.
    if (!arg.contains("is") || *value != nlohmann::ordered_json(arg["is"])) {
      error = "the record's " + want("record") + " is " + value->dump() + ", not " + (arg.contains("is") ? arg["is"].dump() : "given");
      return false;
    }
    return true;
  }
  if (arg.contains("open") || arg.contains("closed")) {
    const bool open = arg.contains("open");
    const std::string panel = want(open ? "open" : "closed");
    // One comparison serves both: "open" wants a panel found, "closed" wants none.
    if ((ScriptRunner::FindPanel(panel) != nullptr) == open) return true;
    error = panel + (open ? " is not open" : " is open");
    return false;
  }
  if (arg.contains("hidden")) {
    std::string ignored;
    // Passes whenever Resolve finds nothing: the object is hidden, no object has the name, or the
    // panel is not open. The reason is dropped.
    if (!ScriptRunner::Resolve(want("hidden"), ignored)) return true;
    error = want("hidden") + " is shown";
    return false;
  }
  error = "expect names nothing to check";
  return false;
}

// Board set-ups a script needs to reach a screen state without playing up to it by luck: the rules'
// own operations (a sword joins the rack, an event-style fight), and a row of given cards put up the
// way a continued life shows its saved row.
void AddPlayEntries(ScriptRunner& runner) {
  runner.AddEntry("SwordManager.AddSword", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_number_integer()) return "SwordManager.AddSword takes [swordId]";
    // AddSword's refusal is reported with the id as the script gave it.
    return SwordManager::Instance().AddSword(a[0].get<int32_t>()) ? "" : "no sword kind " + a[0].dump();
  });
  runner.AddEntry("CardManager.FightMonster", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_number_integer()) return "CardManager.FightMonster takes [monsterId]";
    CardManager::Instance().FightMonster(a[0].get<int32_t>());
    return "";
  });
  runner.AddEntry("Client.ReturnToMenu", [](const json& a) -> std::string {
    if (!a.empty()) return "Client.ReturnToMenu takes no arguments";
    // ReturnToMenu is a function that has to be set before use, so it is tested before the call.
    if (!Client::Instance().ReturnToMenu) return "the game has no way back to the menu yet";
    // Leaves the life as it is, as closing the game mid-life does.
    Client::Instance().ReturnToMenu();
    return "";
  });
  runner.AddEntry("UIManager.CloseIfOpen", [](const json& a) -> std::string {
    if (a.size() != 1 || !a[0].is_string()) return "UIManager.CloseIfOpen takes [panelClass]";
    // A panel that is not open counts as success, so a script can clear a screen that may or may
    // not have appeared.
    if (BasePanel* panel = ScriptRunner::FindPanel(a[0].get<std::string>())) UIManager::Instance().Close(panel);
    return "";
  });
  // The hook is static and is not restored here, so story events go on being logged for later
  // lines too.
  runner.AddEntry("Script.SkipStoryEvents", [](const json& a) -> std::string {
    if (!a.empty()) return "Script.SkipStoryEvents takes no arguments";
    // The story events a turn brings depend on the life's seed; a script that is not about them notes
    // them in the log instead of stopping at their screen.
    EventPanel::ShowEventHook = [](int32_t eventId) { Log::Info("剧情事件略过: " + std::to_string(eventId)); };
    return "";
  });
  runner.AddEntry("CardManager.SetRow", [](const json& a) -> std::string {
    const char* usage = "CardManager.SetRow takes [[cardType, proId, value], ...] (at most three)";
    // Also demands a loaded record, since the row is written into it. Without one the usage text
    // is returned.
    if (a.size() != 1 || !a[0].is_array() || a[0].size() > 3 || !Data::PlayerData) return usage;
    std::vector<CardInfo> row;
    for (const json& c : a[0]) {
      if (!c.is_array() || c.size() != 3 || !c[0].is_number_integer() || !c[1].is_number_integer() ||
          !c[2].is_number_integer() || c[0].get<int>() < 0 || c[0].get<int>() > 3)
        return usage;
      // The cast relies on the check above that the card type lies between 0 and 3.
      row.push_back({.CardType = static_cast<CardType>(c[0].get<int>()), .ProId = c[1].get<int32_t>(), .Value = c[2].get<int32_t>()});
    }
    // Replaces the row in one go after the last card has passed its check; a bad card leaves the
    // old row in place.
    Data::PlayerData->CardData.Cards = row;
    // Sent after the assignment, so handlers that read the record find the new row.
    EventManger::Instance().Excute(RefreshCardEvent{});
    return "";
  });
}

}  // namespace
