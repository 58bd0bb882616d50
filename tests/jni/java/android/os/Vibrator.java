package android.os;

import java.util.Arrays;
import org.slingclimb.test.CallLog;

/** Stand-in of the vibrator service: the legacy and the effect overloads, and its queries. */
public class Vibrator {
    public void vibrate(long milliseconds) {
        CallLog.add("Vibrator.vibrate(long " + milliseconds + ")");
    }

    public void vibrate(long[] pattern, int repeat) {
        CallLog.add("Vibrator.vibrate(long[] " + Arrays.toString(pattern) + ", int " + repeat + ")");
    }

    public void vibrate(VibrationEffect effect) {
        CallLog.add("Vibrator.vibrate(" + (effect != null ? "VibrationEffect" : "null") + ")");
    }

    public boolean hasVibrator() {
        CallLog.add("Vibrator.hasVibrator()");
        return true;
    }

    public boolean hasAmplitudeControl() {
        CallLog.add("Vibrator.hasAmplitudeControl()");
        return true;
    }

    public void cancel() {
        CallLog.add("Vibrator.cancel()");
    }
}
