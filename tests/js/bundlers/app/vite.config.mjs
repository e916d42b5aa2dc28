// Vite as the package's README tells its users to set it up.
export default {
    // The package's modules wait for lookups.wasm with a top-level await, which Vite's default
    // target (browsers of 2020-2021) does not take.
    build: { target: 'es2022' },
    // The dev server serves the package's modules as they are, beside their lookups.wasm: a
    // pre-bundled copy would look for the .wasm beside itself, in node_modules/.vite.
    optimizeDeps: { exclude: ['tavelnor'] },
};
