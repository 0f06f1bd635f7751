/*
 * Turns each pointer callback into a Run over the entries of that kind, and reads such entries
 * from scene JSON. Entries are matched by a linear scan, so their order in the vector is the order
 * their actions run in.
 */
#include "ui/EventTrigger.h"

#include <nlohmann/json.hpp>

namespace redline {
namespace {
// Loading tries only the kinds listed here, so a new kind needs a place here as well as in
// KindName.
constexpr EventTrigger::Kind kKinds[] = {EventTrigger::Kind::PointerDown, EventTrigger::Kind::PointerUp,
                                         EventTrigger::Kind::PointerClick, EventTrigger::Kind::BeginDrag,
                                         EventTrigger::Kind::Drag, EventTrigger::Kind::EndDrag};
}

const char* EventTrigger::KindName(Kind kind) {
  switch (kind) {
    case Kind::PointerDown: return "PointerDown";
    case Kind::PointerUp: return "PointerUp";
    case Kind::PointerClick: return "PointerClick";
    case Kind::BeginDrag: return "BeginDrag";
    case Kind::Drag: return "Drag";
    case Kind::EndDrag: return "EndDrag";
  }
  return "?";
}

EventTrigger::Actions& EventTrigger::GetOrAddEntry(Kind kind) {
  for (Entry& e : entries)
    if (e.kind == kind) return e.actions;
  return AddEntry(kind);
}

EventTrigger::Actions& EventTrigger::AddEntry(Kind kind) {
  entries.push_back({kind, {}});
  return entries.back().actions;
}

void EventTrigger::Run(Kind kind, const PointerEvent& e) {
  // Over a snapshot of which entries there are: actions may add entries.
  std::vector<std::size_t> matching;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].kind == kind) matching.push_back(i);
  // Entries added by an action wait for the next event, and the bounds check covers an action that
  // shortens the vector.
  for (std::size_t i : matching)
    if (i < entries.size()) {
      // Invoking a copy keeps the running actions alive if one of them adds an entry and the
      // vector reallocates.
      Actions copy = entries[i].actions;
      copy.Invoke(e);
    }
}

void ReadJsonValue(const nlohmann::json& v, EventTrigger::Entry& out, LoadContext& ctx) {
  if (!v.is_object() || !v.contains("kind")) ctx.Fail("expected {\"kind\": name, \"actions\": [...]}");
  std::string name;
  ctx.Push("kind");
  ReadJsonValue(v["kind"], name, ctx);
  bool known = false;
  for (EventTrigger::Kind k : kKinds)
    if (name == EventTrigger::KindName(k)) {
      out.kind = k;
      known = true;
    }
  if (!known) ctx.Fail("unknown event kind '" + name + "'");
  ctx.Pop();
  if (v.contains("actions")) {
    ctx.Push("actions");
    ReadJsonValue(v["actions"], out.actions, ctx);
    ctx.Pop();
  }
}

}  // namespace redline
