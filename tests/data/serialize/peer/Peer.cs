// Writes and reads the sample graphs with the platform's own formatter, for the interop test.
//   peer write-all DIR       every graph to DIR/<name>.bin
//   peer read-all DIR        reads DIR/<name>.bin for every graph, one line per graph:
//                            "<name> OK", "<name> MISMATCH <what was read>" or "<name> ERROR <why>"
//   peer write NAME FILE     one graph
//   peer read NAME FILE      one graph, printing the fields it read
using System;
using System.Collections;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer {
    static byte[] Write(object graph) {
        var stream = new MemoryStream();
        new BinaryFormatter().Serialize(stream, graph);
        return stream.ToArray();
    }

    static object Read(string file) {
        using (var stream = File.OpenRead(file)) return new BinaryFormatter().Deserialize(stream);
    }

    // Every serialized field, recursively, in the formatter's member order.
    static void Dump(object value, StringBuilder sb) {
        if (value == null) { sb.Append("null"); return; }
        if (value is string) { sb.Append('"').Append((string)value).Append('"'); return; }
        if (value is float) { sb.Append(((float)value).ToString("R")); return; }
        if (value is double) { sb.Append(((double)value).ToString("R")); return; }
        if (value is DateTime) { var t = (DateTime)value; sb.Append(t.Ticks).Append('/').Append(t.Kind); return; }
        if (value is bool || value is int || value is long) { sb.Append(value); return; }
        if (value is IList) {
            sb.Append('[');
            foreach (object item in (IList)value) { Dump(item, sb); sb.Append(','); }
            sb.Append(']');
            return;
        }
        sb.Append(value.GetType().FullName).Append('{');
        foreach (MemberInfo member in FormatterServices.GetSerializableMembers(value.GetType())) {
            sb.Append(member.Name).Append('=');
            Dump(((FieldInfo)member).GetValue(value), sb);
            sb.Append(';');
        }
        sb.Append('}');
    }

    static string Dump(object value) {
        var sb = new StringBuilder();
        Dump(value, sb);
        return sb.ToString();
    }

    static string Check(string name, string file) {
        try {
            string expected = Dump(Graphs.Build(name));
            string found = Dump(Read(file));
            return found == expected ? name + " OK" : name + " MISMATCH " + found + " EXPECTED " + expected;
        } catch (Exception e) {
            return name + " ERROR " + e.GetType().Name + ": " + e.Message.Replace('\n', ' ');
        }
    }

    public static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "write-all") {
            foreach (string name in Graphs.Names) File.WriteAllBytes(Path.Combine(args[1], name + ".bin"), Write(Graphs.Build(name)));
            return 0;
        }
        if (args.Length == 2 && args[0] == "read-all") {
            foreach (string name in Graphs.Names) Console.WriteLine(Check(name, Path.Combine(args[1], name + ".bin")));
            return 0;
        }
        if (args.Length == 3 && args[0] == "write") {
            File.WriteAllBytes(args[2], Write(Graphs.Build(args[1])));
            return 0;
        }
        if (args.Length == 3 && args[0] == "read") {
            Console.WriteLine(Dump(Read(args[2])));
            Console.WriteLine(Check(args[1], args[2]));
            return 0;
        }
        Console.Error.WriteLine("usage: peer write-all DIR | read-all DIR | write NAME FILE | read NAME FILE");
        return 2;
    }
}
