// A small pool of reusable lists for the rules' temporary collections (candidate lists, strike
// lists, walk maps): a list on loan keeps the capacity it grew to and goes back when its handle goes.
#pragma once
#include <cstddef>
#include <utility>
#include <vector>

template <class T>
class PooledList;

template <class T>
class ListPool {
 public:
  // Lists kept for reuse per element type; a list given back beyond this is freed.
  static constexpr std::size_t MaxIdle = 8;

  // An empty list on loan (a returned one when there is one, else a new one).
  static PooledList<T> Get();
  // How many lists wait for reuse.
  static std::size_t IdleCount() { return _Idle.size(); }

 private:
  friend class PooledList<T>;
  static void GiveBack(std::vector<T>&& list) {
    if (_Idle.size() >= MaxIdle) return;
    list.clear();
    _Idle.push_back(std::move(list));
  }
  inline static std::vector<std::vector<T>> _Idle;
};

// A list on loan from ListPool<T>; move-only, given back on destruction or Release().
template <class T>
class PooledList {
 public:
  PooledList(PooledList&& other) noexcept : _List(std::move(other._List)), _OnLoan(other._OnLoan) {
    other._OnLoan = false;
  }
  PooledList& operator=(PooledList&& other) noexcept {
    if (this != &other) {
      Release();
      _List = std::move(other._List);
      _OnLoan = other._OnLoan;
      other._OnLoan = false;
    }
    return *this;
  }
  PooledList(const PooledList&) = delete;
  PooledList& operator=(const PooledList&) = delete;
  ~PooledList() { Release(); }

  // Gives the list back now; the handle holds an empty list afterwards.
  void Release() {
    if (!_OnLoan) return;
    _OnLoan = false;
    ListPool<T>::GiveBack(std::move(_List));
    _List = {};
  }

  std::vector<T>& operator*() { return _List; }
  const std::vector<T>& operator*() const { return _List; }
  std::vector<T>* operator->() { return &_List; }
  const std::vector<T>* operator->() const { return &_List; }
  T& operator[](std::size_t i) { return _List[i]; }
  const T& operator[](std::size_t i) const { return _List[i]; }
  auto begin() { return _List.begin(); }
  auto end() { return _List.end(); }
  auto begin() const { return _List.begin(); }
  auto end() const { return _List.end(); }
  std::size_t size() const { return _List.size(); }
  bool empty() const { return _List.empty(); }

 private:
  friend class ListPool<T>;
  explicit PooledList(std::vector<T>&& list) : _List(std::move(list)), _OnLoan(true) {}

  std::vector<T> _List;
  bool _OnLoan = false;
};

template <class T>
PooledList<T> ListPool<T>::Get() {
  if (_Idle.empty()) return PooledList<T>(std::vector<T>());
  std::vector<T> list = std::move(_Idle.back());
  _Idle.pop_back();
  return PooledList<T>(std::move(list));
}
