#pragma once
#include <exception>
#include <memory>
#include <string>

#include "core/app/GameConfig.h"
#include "core/log/Log.h"
#include "core/util/TypeName.h"
#include "data/serialize/SerializeUtil.h"
#include "engine/store/KeyValueStore.h"
#include "numbers/BigInt.h"

/// Base of the player records: each record is stored as one text entry of the key-value store,
/// the Base64 of its serialized graph, under its own key `prefsKey`.
class PlayerDataInfo {
public:
    virtual ~PlayerDataInfo() = default;

    /// Writes this record under `prefsKey` (not flushed). A record type may hide it with a save of
    /// its own (CounterInfo); creation always writes the record alone.
    void Save();
    /// Writes the record t under key (not flushed).
    template <class T>
    static void DoSave(const std::string& key, const T& t) {
        std::string& text = SaveScratch();
        BaseFramework::SerializeUtil::SerializeToString(t, text);
        engine::KeyValueStore::Default().SetString(key, text);
    }
    /// Called after every load or creation; checks nothing.
    virtual void CheckValue() {}

    /// The record stored under key, or a new one with its defaults (written at once) when there
    /// is none. An entry that cannot be read is logged, its text kept under key + BACKUP_SUFFIX,
    /// and the record starts from its defaults as if there had been none.
    template <class T>
    static std::unique_ptr<T> Load(const std::string& key) {
        engine::KeyValueStore& store = engine::KeyValueStore::Default();
        if (store.HasKey(key)) {
            try {
                std::unique_ptr<T> loaded = DoLoad<T>(key);
                loaded->CheckValue();
                return loaded;
            } catch (const std::exception& e) {
                KeepUnreadable(key, e.what());
            }
        }
        auto created = std::make_unique<T>();
        PlayerDataInfo& record = *created;
        record.InitDefaults();
        record.prefsKey = key;
        record.CheckValue();
        record.Save();
        return created;
    }
    /// The record read from the entry under key; throws FormatError when it cannot be read.
    template <class T>
    static std::unique_ptr<T> DoLoad(const std::string& key) {
        const std::string text = engine::KeyValueStore::Default().GetString(key);
        // An empty text would read as an empty graph: a record without its key.
        if (text.empty()) throw BaseFramework::FormatError("the entry holds no text");
        return std::make_unique<T>(BaseFramework::SerializeUtil::Deserialize<T>(text));
    }

    /// Appended to a record's key to keep the text of an entry that could not be read.
    static constexpr const char* BACKUP_SUFFIX = "_unreadable";
    /// The key the unreadable text of the entry under key is kept under: key + BACKUP_SUFFIX, or,
    /// when an earlier text already lies there, the first of key + BACKUP_SUFFIX + "2", "3", …
    /// that is free in `store`.
    static std::string UnreadableKey(const std::string& key,
                                     const engine::KeyValueStore& store = engine::KeyValueStore::Default());

    /// The most digits an amount of gold may have: as many as the unit suffixes can show.
    static constexpr std::size_t MAX_AMOUNT_DIGITS = 1575;
    /// Whether `amount` is a sound amount: digits only, at most MAX_AMOUNT_DIGITS, not negative.
    static bool IsSoundAmount(const BigInt& amount);
    /// `amount` when it is sound; otherwise `replacement` (0 by default), with a log line naming
    /// the record's field `what`.
    static BigInt CheckedAmount(const BigInt& amount, const char* what, const BigInt& replacement = BigInt("0"));

    /// The key the record is stored under.
    const std::string& PrefsKey() const { return prefsKey; }

protected:
    /// Sets the defaults of a record that did not exist yet (its fields' initial values are
    /// those of a freshly read record).
    virtual void InitDefaults() {}
    /// The record as stored text, into `out` (its memory reused).
    virtual void SerializeTo(std::string& out) const = 0;
    /// The text a record is written through before the store copies it into its own entry: one
    /// buffer for every record, so that a save makes no text of its own once warm.
    static std::string& SaveScratch();

    std::string prefsKey;

private:
    static void KeepUnreadable(const std::string& key, const char* why);
};

/// The shared record of type T, made on first use from the store (see PlayerDataInfo::Load).
template <class T>
class PlayerDataInfoOf : public PlayerDataInfo {
public:
    /// The record of this type, loaded or created under Key().
    static T& instance() {
        if (!_instance) _instance = Load<T>(Key());
        return *_instance;
    }
    /// "BePVID_" + the type's name.
    static std::string Key() { return BaseFramework::Format("{0}_{1}", GameConfig::PLAYERSTR, BaseFramework::ShortTypeName<T>()); }
    /// Drops the shared record; the next access loads it again (tests, fresh games).
    static void Forget() { _instance.reset(); }
    /// Whether the shared record has been made in this run.
    static bool IsLoaded() { return _instance != nullptr; }

protected:
    void SerializeTo(std::string& out) const override {
        BaseFramework::SerializeUtil::SerializeToString(static_cast<const T&>(*this), out);
    }

private:
    static inline std::unique_ptr<T> _instance;
};
