// The red-dot component.
#include "framework/reddot/XRed.h"

#include "framework/reddot/ReddotMananger.h"

void XRed::SetRed(const std::string& key, TreeNode::Listener callBack) {
  // Only one counter at a time: the old one would otherwise call this dot after it is gone.
  if (!RedKey.empty()) ReddotMananger::Instance().RemoveListener(RedKey, _RedChangCallBack);
  _RedChangCallBack = callBack ? std::move(callBack) : MakeDelegate<&XRed::OnRedChange>(this);
  RedKey = key;
  if (key.empty()) return;
  TreeNode* node = ReddotMananger::Instance().AddListener(key, _RedChangCallBack);
  _RedChangCallBack(node->Value);
}

void XRed::OnRedChange(int num) {
  if (engine::GameObject* self = GetGameObject()) self->SetActive(num > 0);
}

void XRed::OnDestroy() {
  if (!RedKey.empty()) ReddotMananger::Instance().RemoveListener(RedKey, _RedChangCallBack);
}
