package org.slingclimb.engine;

import android.app.Activity;

/** Stand-in of the game's Android activity class: its static field holds the running activity. */
public class GameActivity extends Activity {
    public static Activity currentActivity = new GameActivity();
}
