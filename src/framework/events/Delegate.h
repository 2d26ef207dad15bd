// A small callable whose equality can be asked: bound to (object, member function), to a free or
// static function, or to a closure under an explicit key. The event bus needs this to refuse a
// handler that is already subscribed; std::function cannot say whether two handlers are the same.
#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  // The empty delegate: false in a test, equal only to other empty delegates.
  Delegate() = default;

  // Calls `Method` on `target`; equal to another binding of the same method to the same object.
  // A null target gives the empty delegate.
  template <auto Method, class C>
  static Delegate Bind(C* target) {
    Delegate d;
    if (!target) return d;
    d._Target = const_cast<void*>(static_cast<const void*>(target));
    d._Stub = &MethodStub<Method, C>;
    d._IdObject = d._Target;
    d._IdStub = d._Stub;
    return d;
  }

  // Calls the free or static function `Function`; equal to another binding of the same function.
  template <auto Function>
  static Delegate Bind() {
    Delegate d;
    d._Stub = &FunctionStub<Function>;
    d._IdStub = d._Stub;
    return d;
  }

  // Calls a closure; equal to any other keyed delegate with the same key, whatever its closure.
  // The key must outlive the subscription's meaning (an object address, a static marker); a null key
  // gives the empty delegate.
  template <class F>
  static Delegate Keyed(const void* key, F&& callable) {
    Delegate d;
    if (!key) return d;
    using Closure = std::decay_t<F>;
    auto closure = std::make_shared<Closure>(std::forward<F>(callable));
    d._Target = closure.get();
    d._Closure = std::move(closure);
    d._Stub = &ClosureStub<Closure>;
    d._IdObject = key;
    return d;
  }

  explicit operator bool() const { return _Stub != nullptr; }

  // Calls the bound target; calling the empty delegate is a programming error.
  R operator()(Args... args) const { return _Stub(_Target, std::forward<Args>(args)...); }

  friend bool operator==(const Delegate& a, const Delegate& b) {
    return a._IdObject == b._IdObject && a._IdStub == b._IdStub;
  }

 private:
  using Stub = R (*)(void*, Args...);

  template <auto Method, class C>
  static R MethodStub(void* target, Args... args) {
    return std::invoke(Method, static_cast<C*>(target), std::forward<Args>(args)...);
  }
  template <auto Function>
  static R FunctionStub(void*, Args... args) {
    return std::invoke(Function, std::forward<Args>(args)...);
  }
  template <class Closure>
  static R ClosureStub(void* target, Args... args) {
    return std::invoke(*static_cast<Closure*>(target), std::forward<Args>(args)...);
  }

  void* _Target = nullptr;
  Stub _Stub = nullptr;
  std::shared_ptr<void> _Closure;
  // Identity: the object (or key) and the stub that names the method; a keyed delegate has no stub
  // identity, so two closures under one key compare equal.
  const void* _IdObject = nullptr;
  Stub _IdStub = nullptr;
};

namespace delegate_detail {
template <class M>
struct Signature;
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Type = R(A...);
  using Class = C;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> {
  using Type = R(A...);
  using Class = const C;
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Type = R(A...);
};
}  // namespace delegate_detail

// Delegate to `Method` on `target`, its signature taken from the method: MakeDelegate<&Panel::OnItem>(this).
template <auto Method, class C>
  requires std::is_member_function_pointer_v<decltype(Method)>
auto MakeDelegate(C* target) {
  using Traits = delegate_detail::Signature<decltype(Method)>;
  return Delegate<typename Traits::Type>::template Bind<Method>(static_cast<typename Traits::Class*>(target));
}

// Delegate to the free or static function `Function`: MakeDelegate<&OnInitGame>().
template <auto Function>
  requires std::is_pointer_v<decltype(Function)>
auto MakeDelegate() {
  using Traits = delegate_detail::Signature<decltype(Function)>;
  return Delegate<typename Traits::Type>::template Bind<Function>();
}
