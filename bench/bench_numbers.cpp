// Big-number routines against a binary big-integer library doing the same job on decimal text:
// both sides start from digit texts and end with a digit text (or a bool, or the short form).
//
//   build/bench/bench_numbers --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// Cases are named <side>/<operation>/<digits>, side BigInt or GMP. Operands are fixed random
// digit texts of the given length (the divisor of "divide" has half as many digits).

#include <benchmark/benchmark.h>
#include <gmp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "numbers/BigInt.h"
#include "numbers/UnitsHelper.h"

namespace {

// Each character is drawn from 0 to 9, then the first is overwritten with 1 to 9, so the text has
// no leading zero and the number really has length digits. length must be at least 1, because s[0]
// is written unconditionally.
std::string RandomDigits(std::mt19937_64& rng, size_t length) {
    std::string s(length, '0');
    for (char& c : s) c = static_cast<char>('0' + rng() % 10);
    s[0] = static_cast<char>('1' + rng() % 9);
    return s;
}

struct Operands {
    std::string a, b, half;
};

// The seed depends only on the digit count, so every run gets the same operands. One generator
// feeds all three texts, and the braces fix the order a, b, half; reordering them changes the
// numbers being measured. digits must be at least 2, or half would be an empty text.
Operands MakeOperands(size_t digits) {
    std::mt19937_64 rng(digits * 7919);
    return {RandomDigits(rng, digits), RandomDigits(rng, digits), RandomDigits(rng, digits / 2)};
}

/// GMP registers that live for the whole run, so that GMP is not charged for allocation.
struct GmpRegs {
    mpz_t x, y, z, p;
    std::vector<char> out;
    // mpz_get_str writes into out without knowing its size, so the buffer has to hold the longest
    // result. Multiplying two 1000-digit numbers gives at most 2000 digits, plus room for a sign
    // and the terminator, which 4100 covers. Larger sizes in RegisterAll need a check here.
    GmpRegs() {
        mpz_init(x);
        mpz_init(y);
        mpz_init(z);
        mpz_init(p);
        out.resize(4100);
    }
    ~GmpRegs() {
        mpz_clear(x);
        mpz_clear(y);
        mpz_clear(z);
        mpz_clear(p);
    }
};

enum class Op { Add, Subtract, Multiply, Divide };

void BigIntArith(benchmark::State& state, Op op, const Operands& in) {
    // The shorter divisor gives a quotient of real length: 1000 digits over 500 leave 500 or 501.
    // It is never zero, since RandomDigits starts each text with 1 to 9.
    const std::string& second = op == Op::Divide ? in.half : in.b;
    for (auto _ : state) {
        // Parsing sits inside the loop on purpose: the time covers text to number, the operation,
        // and number back to text, as in GmpArith.
        const BigInt a(in.a), b(second);
        BigInt c;
        switch (op) {
            case Op::Add: c = a + b; break;
            case Op::Subtract: c = a - b; break;
            case Op::Multiply: c = a * b; break;
            case Op::Divide: c = a / b; break;
        }
        std::string text = c.ToString();
        // Without a visible use of the text, the compiler could drop the work that made it.
        benchmark::DoNotOptimize(text.data());
    }
}

void GmpArith(benchmark::State& state, Op op, const Operands& in) {
    GmpRegs r;
    const std::string& second = op == Op::Divide ? in.half : in.b;
    for (auto _ : state) {
        mpz_set_str(r.x, in.a.c_str(), 10);
        mpz_set_str(r.y, second.c_str(), 10);
        switch (op) {
            case Op::Add: mpz_add(r.z, r.x, r.y); break;
            case Op::Subtract: mpz_sub(r.z, r.x, r.y); break;
            case Op::Multiply: mpz_mul(r.z, r.x, r.y); break;
            // This division truncates toward zero; both operands are positive, so that equals
            // rounding down.
            case Op::Divide: mpz_tdiv_q(r.z, r.x, r.y); break;
        }
        mpz_get_str(r.out.data(), 10, r.z);
        benchmark::DoNotOptimize(r.out.data());
    }
}

void BigIntParse(benchmark::State& state, const Operands& in) {
    for (auto _ : state) {
        const BigInt a(in.a);
        benchmark::DoNotOptimize(a.value->data());
    }
}

void GmpParse(benchmark::State& state, const Operands& in) {
    GmpRegs r;
    for (auto _ : state) {
        mpz_set_str(r.x, in.a.c_str(), 10);
        benchmark::DoNotOptimize(r.x);
    }
}

void BigIntCompare(benchmark::State& state, const Operands& in) {
    for (auto _ : state) {
        const BigInt a(in.a), b(in.b);
        // Both numbers have the same length, so the digit count cannot settle the comparison. The
        // two parses are part of the measured time.
        bool less = a < b;
        benchmark::DoNotOptimize(less);
    }
}

void GmpCompare(benchmark::State& state, const Operands& in) {
    GmpRegs r;
    for (auto _ : state) {
        mpz_set_str(r.x, in.a.c_str(), 10);
        mpz_set_str(r.y, in.b.c_str(), 10);
        // mpz_cmp promises only the sign of its result, hence the test against zero rather than
        // -1.
        bool less = mpz_cmp(r.x, r.y) < 0;
        benchmark::DoNotOptimize(less);
    }
}

void BigIntUnitFormat(benchmark::State& state, const Operands& in) {
    for (auto _ : state) {
        std::string text = BigInt(in.a).ToUnitFormat();
        benchmark::DoNotOptimize(text.data());
    }
}

/// The same short form from a binary number: count its digits, divide down to the head and the
/// first dropped digit, print those and append the unit.
void GmpUnitFormat(benchmark::State& state, const Operands& in) {
    GmpRegs r;
    const UnitsHelper& units = UnitsHelper::GetInstace();
    for (auto _ : state) {
        mpz_set_str(r.x, in.a.c_str(), 10);
        size_t length = mpz_sizeinbase(r.x, 10);  // exact or one too many
        mpz_ui_pow_ui(r.p, 10, length - 1);
        // 10^(length-1) is the smallest number with length digits. If 950 were reported as 4
        // digits, it would be compared with 1000, found smaller, and corrected to 3.
        if (mpz_cmp(r.x, r.p) < 0) --length;
        std::string text;
        if (length < 4) {
            text = std::to_string(mpz_get_ui(r.x));
        } else {
            // Subtracting 1 first keeps the head at 1 to 3 digits: length 7 gives 2 groups and
            // head 1, while length 6 gives 1 group and head 3.
            const size_t groups = (length - 1) / 3;
            const size_t head = length - 3 * groups;
            // For 1234567 the divisor is 10^5 and the quotient 12, printed as 1.2 with the unit of
            // group 2. Lower digits are cut, not rounded, so 1299999 also gives 1.2.
            mpz_ui_pow_ui(r.p, 10, length - head - 1);
            mpz_tdiv_q(r.z, r.x, r.p);
            const unsigned long lead = mpz_get_ui(r.z);  // head digits and the next one
            char buf[24];
            // A zero after the head is left out with its point: 1050000 gives lead 10 and prints
            // as 1.
            if (lead % 10 == 0) {
                std::snprintf(buf, sizeof buf, "%lu", lead / 10);
            } else {
                std::snprintf(buf, sizeof buf, "%lu.%lu", lead / 10, lead % 10);
            }
            text = buf;
            // When there is no unit for this group count, the number is left bare.
            if (auto unit = units.GetUnit(static_cast<int>(groups))) text += *unit;
        }
        benchmark::DoNotOptimize(text.data());
    }
}

// Call this once: operands is static, so a second call would append to it and the index below
// would run past SIZES.
void RegisterAll() {
    static const size_t SIZES[] = {10, 100, 1000};
    static std::vector<Operands> operands;
    for (size_t digits : SIZES) operands.push_back(MakeOperands(digits));
    // Fetching the instance here keeps any first-use cost out of the timed loops.
    UnitsHelper::GetInstace();

    struct Arith {
        const char* name;
        Op op;
    };
    static const Arith ARITH[] = {
        {"add", Op::Add}, {"subtract", Op::Subtract}, {"multiply", Op::Multiply}, {"divide", Op::Divide}};

    for (size_t i = 0; i < operands.size(); ++i) {
        const Operands& in = operands[i];
        const std::string digits = std::to_string(SIZES[i]);
        benchmark::RegisterBenchmark(("BigInt/parse/" + digits).c_str(), BigIntParse, in);
        benchmark::RegisterBenchmark(("GMP/parse/" + digits).c_str(), GmpParse, in);
        for (const Arith& a : ARITH) {
            const std::string name = std::string(a.name) + "/" + digits;
            benchmark::RegisterBenchmark(("BigInt/" + name).c_str(), BigIntArith, a.op, in);
            benchmark::RegisterBenchmark(("GMP/" + name).c_str(), GmpArith, a.op, in);
        }
        benchmark::RegisterBenchmark(("BigInt/compare/" + digits).c_str(), BigIntCompare, in);
        benchmark::RegisterBenchmark(("GMP/compare/" + digits).c_str(), GmpCompare, in);
        benchmark::RegisterBenchmark(("BigInt/unit-format/" + digits).c_str(), BigIntUnitFormat, in);
        benchmark::RegisterBenchmark(("GMP/unit-format/" + digits).c_str(), GmpUnitFormat, in);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Cases must be registered before RunSpecifiedBenchmarks, which runs only those already known.
    RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
