// The page shows the answers as JSON, and says when it has.
export function show(answers) {
    document.getElementById('answers').textContent = JSON.stringify(answers);
    document.documentElement.dataset.done = 'answered';
}
