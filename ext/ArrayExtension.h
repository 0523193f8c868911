#pragma once
#include <concepts>
#include <vector>

#include "core/log/Log.h"
#include "core/util/TypeName.h"
#include "ext/Array2D.h"

namespace BaseFramework {

/// Operations on arrays (std::vector, Array2D); an absent array is a null pointer. Arrays are
/// values here, so an operation that "returns the array itself" returns a copy of its items.
class ArrayExtension {
public:
    ArrayExtension() = delete;
    static constexpr const char* TAG = "ArrayExtension";

    template <typename T>
    static bool IsNullOrEmpty(const std::vector<T>* array) { return !array || array->empty(); }
    template <typename T>
    static bool IsNotNullAndEmpty(const std::vector<T>* array) { return !IsNullOrEmpty(array); }
    template <typename T>
    static bool Any(const std::vector<T>* array) { return !IsNullOrEmpty(array); }
    template <typename T>
    static bool IsNullOrEmpty(const Array2D<T>* array) { return !array || array->Empty(); }
    template <typename T>
    static bool IsNotNullAndEmpty(const Array2D<T>* array) { return !IsNullOrEmpty(array); }
    template <typename T>
    static bool IsEmptyOrNull(const Array2D<T>* array) { return IsNullOrEmpty(array); }
    template <typename T>
    static bool IsNotEmptyAndNull(const Array2D<T>* array) { return !IsNullOrEmpty(array); }
    template <typename T>
    static bool Any(const Array2D<T>* array) { return !IsNullOrEmpty(array); }

    /// action(index, item) for each item; an absent array logs "{0} Array is null!" with the
    /// element type's full name.
    template <typename V, typename F>
        requires requires(V& v) { typename V::value_type; v.size(); }
    static void ForEach(V* array, F&& action) {
        if (!array) {
            Log::W(TAG, "{0} Array is null!", FullTypeName<typename std::remove_const_t<V>::value_type>());
            return;
        }
        for (int i = 0; i < static_cast<int>(array->size()); ++i) action(i, (*array)[static_cast<size_t>(i)]);
    }

    /// action(row, column, item) for every cell, row by row; absent: "Array is null!".
    template <typename T, typename F>
    static void ForEach(const Array2D<T>* array, F&& action) {
        if (!array) return WarnNull();
        for (int r = 0; r < array->Rows(); ++r)
            for (int c = 0; c < array->Columns(); ++c) action(r, c, (*array)(r, c));
    }

    /// For each row its cells in columns 0 and 1: action(first, second) or action(row, first,
    /// second); absent: "Array is null!". An array of fewer than two columns has no pairs.
    template <typename T, typename F>
    static void ForEachPair(const Array2D<T>* array, F&& action) {
        if (!array) return WarnNull();
        if (array->Columns() < 2) {
            if (array->Rows() > 0) Log::W(TAG, "Array has no second column");
            return;
        }
        for (int r = 0; r < array->Rows(); ++r) {
            if constexpr (std::invocable<F&, int, const T&, const T&>) {
                action(r, (*array)(r, 0), (*array)(r, 1));
            } else {
                action((*array)(r, 0), (*array)(r, 1));
            }
        }
    }

    /// A new array with the same items; empty for an absent array.
    template <typename T>
    static std::vector<T> Copy(const std::vector<T>* array) { return array ? *array : std::vector<T>(); }

    /// SubArray(array, 0, length).
    template <typename T>
    static std::vector<T> SubArray(const std::vector<T>* array, int length) { return SubArray(array, 0, length); }

    /// length items from sourceIndex when the array is non-empty and the range lies inside it;
    /// otherwise "SubArray Error" and the array's own items (none for an absent array).
    template <typename T>
    static std::vector<T> SubArray(const std::vector<T>* array, int sourceIndex, int length) {
        const long long size = array ? static_cast<long long>(array->size()) : 0;
        if (size == 0 || sourceIndex < 0 || length < 0 || sourceIndex >= size ||
            static_cast<long long>(sourceIndex) + length > size) {
            Log::W(TAG, "SubArray Error");
            return Copy(array);
        }
        auto begin = array->begin() + sourceIndex;
        return std::vector<T>(begin, begin + length);
    }

private:
    static void WarnNull() { Log::W(TAG, "Array is null!"); }
};

}  // namespace BaseFramework
