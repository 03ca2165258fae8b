package bwtest;

// Static methods the JNI helper's tests call.
public final class JniProbe {
    private static int pings = 0;
    private static String lastText = null;
    private static String lastThread = null;

    private JniProbe() {}

    public static synchronized void ping() {
        ++pings;
        lastThread = Thread.currentThread().getName();
    }

    public static synchronized int pings() { return pings; }

    public static synchronized String lastThread() { return lastThread; }

    public static int liveThreads() { return Thread.activeCount(); }

    public static boolean yes() { return true; }

    public static boolean no() { return false; }

    public static boolean isEven(int value) { return value % 2 == 0; }

    public static void fail() { throw new IllegalStateException("probe failure"); }

    public static boolean failBoolean() { throw new IllegalArgumentException("probe boolean failure"); }

    public static synchronized void record(String text) { lastText = text; }

    public static synchronized void recordPair(String a, String b) { lastText = a + "|" + b; }

    public static synchronized String lastText() { return lastText; }

    // True when every surrogate in the last text is half of a pair.
    public static synchronized boolean lastTextWellFormed() {
        if (lastText == null) return false;
        for (int i = 0; i < lastText.length(); ++i) {
            char c = lastText.charAt(i);
            if (Character.isHighSurrogate(c)) {
                if (i + 1 >= lastText.length() || !Character.isLowSurrogate(lastText.charAt(i + 1))) return false;
                ++i;
            } else if (Character.isLowSurrogate(c)) {
                return false;
            }
        }
        return true;
    }

    public static synchronized int lastTextCodePoints() {
        return lastText == null ? -1 : lastText.codePointCount(0, lastText.length());
    }
}
