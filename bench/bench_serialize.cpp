// Binary serialization against the platform's own formatter doing the same work:
//   Nrbf/...  this code;  Peer/...  the formatter under mono, timed inside its own process (one
// run per repetition, reported as manual time per operation).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tests/data/serialize/SerialGraphs.h"

namespace {

using BaseFramework::SerializeUtil;

// The counter is built once before the loop, so only encoding is timed.
void EncodeCounterInfo(benchmark::State& state) {
    const SerialGraphs::CounterInfo counter = SerialGraphs::Counter();
    for (auto _ : state) {
        std::string text = SerializeUtil::SerializeToString(counter);
        benchmark::DoNotOptimize(text);
    }
}

// The input comes from the encoder itself, prepared before the loop. Each decoded value is also
// destroyed within its iteration, so that cost is included.
void DecodeCounterInfo(benchmark::State& state) {
    const std::string text = SerializeUtil::SerializeToString(SerialGraphs::Counter());
    for (auto _ : state) {
        auto counter = SerializeUtil::Deserialize<SerialGraphs::CounterInfo>(text);
        benchmark::DoNotOptimize(counter);
    }
}

void DecodeMapBeanList100(benchmark::State& state) {
    const auto bytes = SerializeUtil::SerializeToBinary(SerialGraphs::MapRows(100));
    for (auto _ : state) {
        auto rows = SerializeUtil::Deserialize<std::vector<SerialGraphs::MapBean>>(bytes);
        benchmark::DoNotOptimize(rows);
    }
}

// The child process does its own timing and prints one number, nanoseconds per operation. Starting
// the process and reading the pipe therefore do not count.
void Peer(benchmark::State& state, const char* operation, int iterations) {
#ifdef SERIALIZE_PEER_COMMAND
    for (auto _ : state) {
        std::string command = std::string(SERIALIZE_PEER_COMMAND) + " " + operation + " " + std::to_string(iterations);
        FILE* pipe = popen(command.c_str(), "r");
        // The value -1 stands for no result, so one check below covers a pipe that did not open,
        // output that is not a number, and a time of zero or less.
        double nanoseconds = -1;
        if (pipe) {
            if (std::fscanf(pipe, "%lf", &nanoseconds) != 1) nanoseconds = -1;
            pclose(pipe);
        }
        if (nanoseconds <= 0) {
            state.SkipWithError("the mono peer did not report a time");
            break;
        }
        // The library expects seconds: 250 ns becomes 2.5e-7.
        state.SetIterationTime(nanoseconds * 1e-9);
    }
#else
    (void)operation;
    (void)iterations;
    // The case stays registered and reports this error, so the missing comparison is visible in
    // the results.
    state.SkipWithError("mono or mcs was not found when this was built");
    for (auto _ : state) {
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Nrbf/EncodeCounterInfo", EncodeCounterInfo);
    benchmark::RegisterBenchmark("Nrbf/DecodeCounterInfo", DecodeCounterInfo);
    benchmark::RegisterBenchmark("Nrbf/DecodeMapBeanList100", DecodeMapBeanList100);
    // One iteration means one process launch, and the 20000 repeats happen inside it.
    // UseManualTime makes the report use the value given to SetIterationTime. The operation name
    // must be one the peer program understands.
    benchmark::RegisterBenchmark("Peer/EncodeCounterInfo", Peer, "EncodeCounterInfo", 20000)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("Peer/DecodeCounterInfo", Peer, "DecodeCounterInfo", 20000)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("Peer/DecodeMapBeanList100", Peer, "DecodeMapBeanList100", 1000)->Iterations(1)->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
