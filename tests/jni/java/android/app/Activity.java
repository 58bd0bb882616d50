package android.app;

import android.os.Vibrator;
import org.slingclimb.test.CallLog;

/** Stand-in of the Android activity: the one system service the game asks for. */
public class Activity {
    public Object getSystemService(String name) {
        CallLog.add("Activity.getSystemService(String " + name + ")");
        return "vibrator".equals(name) ? new Vibrator() : null;
    }
}
