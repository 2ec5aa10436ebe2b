package app.yarrowbit.game;

/** The JVM tests' checks: each failure is one "FAILED:" line, and the run exits 1 at the end. */
final class Checks {
    private static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            System.out.println("FAILED: " + what);
            failures++;
        }
    }

    static void expectEqual(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> but got <" + actual + ">");
    }

    /** Exits 1 when a check failed, else prints `passed`. */
    static void finish(String passed) {
        System.out.flush();
        if (failures > 0) {
            System.exit(1);
        }
        System.out.println(passed);
    }

    private Checks() {}
}
