// The platform's formatter doing the work of bench_serialize, timed in-process:
//   BenchPeer OPERATION ITERATIONS   prints the mean nanoseconds per operation after a warm-up
// OPERATION: EncodeCounterInfo (graph to bytes to Base64), DecodeCounterInfo (Base64 to bytes
// to graph), DecodeMapBeanList100 (bytes of a 100-row MapBean list to the list).
using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class BenchPeer {
    public static int Main(string[] args) {
        if (args.Length != 2) { Console.Error.WriteLine("usage: BenchPeer OPERATION ITERATIONS"); return 2; }
        int iterations = int.Parse(args[1], CultureInfo.InvariantCulture);
        var formatter = new BinaryFormatter();
        var buffer = new MemoryStream();
        CounterInfo counter = Graphs.Counter();
        buffer.SetLength(0);
        formatter.Serialize(buffer, counter);
        string counterText = Convert.ToBase64String(buffer.ToArray());
        buffer.SetLength(0);
        formatter.Serialize(buffer, Graphs.MapRows(100));
        byte[] listBytes = buffer.ToArray();
        object sink = null;

        Action work;
        switch (args[0]) {
            case "EncodeCounterInfo":
                work = () => { buffer.SetLength(0); formatter.Serialize(buffer, counter); sink = Convert.ToBase64String(buffer.ToArray()); };
                break;
            case "DecodeCounterInfo":
                work = () => { sink = formatter.Deserialize(new MemoryStream(Convert.FromBase64String(counterText))); };
                break;
            case "DecodeMapBeanList100":
                work = () => { sink = formatter.Deserialize(new MemoryStream(listBytes)); };
                break;
            default: Console.Error.WriteLine("unknown operation " + args[0]); return 2;
        }
        for (int i = 0; i < Math.Max(iterations / 5, 50); i++) work();  // JIT and caches
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < iterations; i++) work();
        watch.Stop();
        GC.KeepAlive(sink);
        Console.WriteLine((watch.Elapsed.TotalMilliseconds * 1e6 / iterations).ToString("F1", CultureInfo.InvariantCulture));
        return 0;
    }
}
