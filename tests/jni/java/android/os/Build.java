package android.os;

/** Stand-in of the device's build information; the test sets the API level. */
public class Build {
    public static class VERSION {
        public static int SDK_INT = 26;
    }
}
