package android.os;

import java.util.Arrays;
import org.slingclimb.test.CallLog;

/** Stand-in of the vibration effects of API level 26. */
public class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;

    private VibrationEffect() {}

    public static VibrationEffect createOneShot(long milliseconds, int amplitude) {
        CallLog.add("VibrationEffect.createOneShot(long " + milliseconds + ", int " + amplitude + ")");
        return new VibrationEffect();
    }

    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        CallLog.add("VibrationEffect.createWaveform(long[] " + Arrays.toString(timings) + ", int "
                + repeat + ")");
        return new VibrationEffect();
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        CallLog.add("VibrationEffect.createWaveform(long[] " + Arrays.toString(timings) + ", int[] "
                + Arrays.toString(amplitudes) + ", int " + repeat + ")");
        return new VibrationEffect();
    }
}
