import { ChevronRight, LogOut, UserRound } from 'lucide-react';
import { Link, useLocation } from 'react-router';
import { useRequiredAuth } from '../auth/AuthProvider';
import { isNavActive, PRIMARY_NAV, SECONDARY_NAV, type NavItem } from './navigation';

function NavLinks({ items, path }: { items: NavItem[]; path: string }) {
  return (
    <>
      {items.map(({ label, route, icon: Icon, shortcut }) => (
        <Link
          key={route}
          to={route}
          title={label}
          aria-label={label}
          className={isNavActive(route, path) ? 'desktop-nav-item active' : 'desktop-nav-item'}
        >
          <Icon size={18} aria-hidden="true" />
          <span className="sidebar-copy">{label}</span>
          {shortcut && <kbd className="sidebar-copy">{shortcut}</kbd>}
        </Link>
      ))}
    </>
  );
}

export function Sidebar() {
  const { pathname } = useLocation();
  const { user, logout } = useRequiredAuth();
  const initial = user?.name ? String(user.name).charAt(0).toLocaleUpperCase('id-ID') : '';
  return (
    <aside className="desktop-sidebar" aria-label="Panel navigasi">
      <Link to="/" className="desktop-brand" aria-label="Lumra beranda">
        <img src="/lumra-logo.svg" width={34} height={34} alt="" />
        <span className="sidebar-copy desktop-brand-text">
          <strong>lumra</strong>
          <small>Ruang belajar Anda</small>
        </span>
      </Link>
      <p className="desktop-caption sidebar-copy">RUANG KERJA</p>
      <nav aria-label="Navigasi utama" className="desktop-nav">
        <NavLinks items={PRIMARY_NAV} path={pathname} />
      </nav>
      <div className="desktop-sidebar-bottom">
        <nav aria-label="Akun dan bantuan" className="desktop-nav">
          <NavLinks items={SECONDARY_NAV} path={pathname} />
        </nav>
        <div className="desktop-profile">
          <span className="desktop-avatar" aria-hidden="true">
            {initial || <UserRound size={18} />}
          </span>
          <span className="sidebar-copy desktop-profile-text">
            <strong>{user?.name || 'Pengunjung'}</strong>
            <small>{user ? 'Akun pribadi' : 'Belum masuk'}</small>
          </span>
          {user ? (
            <button type="button" className="desktop-icon-button" aria-label="Keluar dari akun" title="Keluar"
              onClick={() => void logout()}>
              <LogOut size={18} aria-hidden="true" />
            </button>
          ) : (
            <Link to="/login" className="desktop-icon-button" aria-label="Masuk ke akun" title="Masuk">
              <ChevronRight size={18} aria-hidden="true" />
            </Link>
          )}
        </div>
      </div>
    </aside>
  );
}
