package org.slingclimb.test;

import java.util.ArrayList;

/** The calls the stand-in Android classes received, in order, as "Vibrator.vibrate(long 80)". */
public final class CallLog {
    private static final ArrayList<String> calls = new ArrayList<>();

    private CallLog() {}

    public static void add(String call) {
        calls.add(call);
    }

    /** Every call since the last drain. */
    public static String[] drain() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }
}
