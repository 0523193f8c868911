#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace BaseFramework::UI {

namespace detail {
/// Logs an exception that escaped one callback of a list, with what the list belongs to.
void LogCallbackException(const std::exception& e, std::string_view owner);
void LogCallbackException(std::string_view owner);
}  // namespace detail

/// A list of plain callbacks: they run in the order they were added, and one added twice runs
/// twice. Invoke runs a copy of the list, so a callback may add to it, remove from it or clear
/// it; what it adds first runs at the next Invoke.
template <typename... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;

    /// Adds a callback; returns an id for Remove (0, and nothing added, for an empty callback).
    int Add(Callback callback) {
        if (!callback) return 0;
        int id = _nextId++;
        _entries.push_back({id, std::move(callback)});
        return id;
    }
    /// Copies of the callbacks, in their order.
    std::vector<Callback> Snapshot() const {
        std::vector<Callback> out;
        out.reserve(_entries.size());
        for (const Entry& e : _entries) out.push_back(e.callback);
        return out;
    }
    /// Removes the callback with that id; false when there is none.
    bool Remove(int id) {
        for (size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].id == id) {
                _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    void Clear() { _entries.clear(); }
    size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    /// Calls every callback; one that throws is logged under `owner` and the others still run.
    void Invoke(std::string_view owner, Args... args) const {
        if (_entries.empty()) return;
        std::vector<Entry> snapshot = _entries;
        for (const Entry& e : snapshot) {
            try {
                e.callback(args...);
            } catch (const std::exception& ex) {
                detail::LogCallbackException(ex, owner);
            } catch (...) {
                detail::LogCallbackException(owner);
            }
        }
    }

private:
    struct Entry {
        int id;
        Callback callback;
    };
    std::vector<Entry> _entries;
    int _nextId = 1;
};

}  // namespace BaseFramework::UI
