import { Keyboard, Wifi, WifiOff } from 'lucide-react';
import { Link } from 'react-router';
import { productLine } from './platformName';

export function StatusBar({ online, studying }: { online: boolean; studying: boolean }) {
  return (
    <footer className="desktop-status">
      {online ? (
        <span className="desktop-status-item">
          <Wifi size={14} aria-hidden="true" /> Jaringan tersedia
        </span>
      ) : (
        <span className="desktop-status-item desktop-offline">
          <WifiOff size={14} aria-hidden="true" /> Offline
        </span>
      )}
      <span className="desktop-status-item">{studying ? 'Sesi belajar' : productLine()}</span>
      <span className="desktop-status-spacer" />
      <Link to="/kebijakan-privasi">Privasi</Link>
      <Link to="/syarat-ketentuan">Ketentuan</Link>
      <span className="desktop-status-item">
        <Keyboard size={14} aria-hidden="true" /> Ctrl K
      </span>
    </footer>
  );
}
